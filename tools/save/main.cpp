// zoodrop-save: inspect and repair the game's save files.
//   zoodrop-save dump FILE         print any save file as JSON
//   zoodrop-save write SHAPE OUT   read that JSON on standard input and write the file
// Exit status 0 on success, 1 when the file or JSON is rejected (message on stderr), 2 for usage.

#include "SaveJson.h"
#include "platform/io/FileSizeSignal.h"
#include "platform/io/Files.h"
#include "state/NrbfRecords.h"

#include <exception>
#include <iostream>

namespace {

int Usage() {
    std::cerr << "usage: zoodrop-save dump FILE\n"
                 "       zoodrop-save write SHAPE OUT   (JSON on standard input)\n"
                 "shapes:";
    for (const auto& s : SaveJson::ShapeNames()) {
        std::cerr << ' ' << s;
    }
    std::cerr << '\n';
    return 2;
}

int Dump(const std::string& path) {
    const auto bytes = Files::ReadAll(path);
    const auto json = SaveJson::Dump(NrbfRecords::ReadGraph(bytes));
    std::cout << json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    return 0;
}

int Write(const std::string& shape, const std::string& out) {
    const auto json = nlohmann::ordered_json::parse(std::cin);
    Files::WriteAtomically(out, SaveJson::Encode(shape, json));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    FileSizeSignal::Ignore(); // a write past the file-size limit reports its error
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 2 && args[0] == "dump") {
            return Dump(args[1]);
        }
        if (args.size() == 3 && args[0] == "write") {
            return Write(args[1], args[2]);
        }
    } catch (const std::exception& e) {
        std::cerr << "zoodrop-save: " << e.what() << '\n';
        return 1;
    }
    return Usage();
}
