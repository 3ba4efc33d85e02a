// The inspector prints shared objects at each place; a small stream must not make it print
// without end.

#include "SaveJson.h"

#include "state/NrbfBytes.h"
#include "state/NrbfError.h"
#include "state/NrbfRecords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using B = NrbfBytes;
using Bytes = std::vector<std::uint8_t>;

// `levels` objects of a class "Pair" whose two members both refer to the next object; the last
// holds two nulls. Printed at each place, object k appears 2^k times.
Bytes DoublingChain(std::int32_t levels) {
    B b;
    b.header().typedClass(1, "Pair", {{"a", B::Obj()}, {"b", B::Obj()}}, 0).u8(9).i32(2).u8(9).i32(2);
    for (std::int32_t id = 2; id < levels; ++id) {
        b.u8(1).i32(id).i32(1).u8(9).i32(id + 1).u8(9).i32(id + 1);
    }
    return b.u8(1).i32(levels).i32(1).u8(10).u8(10).end().bytes;
}

// An object[] of `outer` references to one object[] of `inner` nulls, written as one run.
Bytes SharedNullRuns(std::int32_t outer, std::int32_t inner) {
    B b;
    b.header().u8(16).i32(1).i32(outer);
    for (std::int32_t i = 0; i < outer; ++i) {
        b.u8(9).i32(2);
    }
    return b.u8(16).i32(2).i32(inner).u8(14).i32(inner).end().bytes;
}

TEST(SaveJsonTest, StreamsThatExpandWithoutBoundAreRejected) {
    const struct {
        const char* name;
        std::function<Bytes()> bytes;
    } cases[] = {
        {"a chain of 40 doubling objects in 780 bytes", [] { return DoublingChain(40); }},
        {"65536 references to one array of 65536 nulls", [] { return SharedNullRuns(65536, 65536); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const NrbfGraph graph = NrbfRecords::ReadGraph(c.bytes());
        EXPECT_THAT([&] { SaveJson::Dump(graph); },
                    testing::ThrowsMessage<NrbfError>(testing::HasSubstr("expands to more than")));
    }
}

TEST(SaveJsonTest, SharedObjectsAreStillPrintedAtEachPlace) {
    const NrbfGraph chain = NrbfRecords::ReadGraph(DoublingChain(10));
    const std::string text = SaveJson::Dump(chain).dump();
    std::size_t pairs = 0;
    for (std::size_t at = text.find("\"Pair\""); at != std::string::npos; at = text.find("\"Pair\"", at + 1)) {
        ++pairs;
    }
    EXPECT_EQ(pairs, 1023U); // 1 + 2 + ... + 512

    const auto shared = SaveJson::Dump(NrbfRecords::ReadGraph(SharedNullRuns(3, 4)));
    ASSERT_EQ(shared.at("elements").size(), 3U);
    for (const auto& e : shared.at("elements")) {
        EXPECT_EQ(e.at("elements"), nlohmann::ordered_json::array({nullptr, nullptr, nullptr, nullptr}));
    }
}

// A number that an Int32 member cannot hold is refused, not wrapped or cut into another value.
TEST(SaveJsonTest, WriteRefusesNumbersOutsideAMembersRange) {
    using Json = nlohmann::ordered_json;
    const auto undo = [](const Json& value) {
        return Json{{"type", "System.Int32"}, {"members", {{"m_value", value}}}};
    };
    for (const Json& bad : {Json(4294967297LL), Json(2147483648LL), Json(-2147483649LL), Json(1.5), Json(1e20),
                            Json(18446744073709551615ULL), Json("7")}) {
        SCOPED_TRACE(bad.dump());
        EXPECT_ANY_THROW(SaveJson::Encode("undo-count", undo(bad)));
    }
    EXPECT_EQ(SaveJson::Encode("undo-count", undo(2147483647)), NrbfRecords::EncodeUndoCount(INT32_MAX));
    EXPECT_EQ(SaveJson::Encode("undo-count", undo(-2147483648LL)), NrbfRecords::EncodeUndoCount(INT32_MIN));

    const Json row = {{"RescueCnt", 1},
                      {"Score", 2},
                      {"MaxValue_", 3},
                      {"CurrPlay", false},
                      {"WDate", {{"ticks", 1e30}, {"kind", "Local"}}}};
    EXPECT_ANY_THROW(SaveJson::Encode("ranking", Json::array({{{"members", row}}})));
}

} // namespace
