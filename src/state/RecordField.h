#pragma once
// One field of a saved record: its stored name and its member. Each saved record lists its fields
// once, in stored order, in `static constexpr auto Fields()` (a tuple of RecordField built with
// Field()); the save-file codec, the cloud JSON, the inspector and the simulator all walk that
// table, so a field added there reaches every form of the record. The member's C++ type says how
// each form holds the value.

#include <string_view>
#include <tuple>
#include <type_traits>

template <class Record, class T> struct RecordField {
    using Type = T;
    std::string_view name;
    T Record::*member;
};

template <class Record, class T> constexpr RecordField<Record, T> Field(std::string_view name, T Record::*member) {
    return {name, member};
}

// Calls visit(field) for every RecordField of Record's table, in stored order.
template <class Record, class Visit> constexpr void ForEachField(Visit&& visit) {
    std::apply([&visit](const auto&... field) { (visit(field), ...); }, Record::Fields());
}

// Calls visit(name, value) for every field of `record`, in stored order; the value is a
// reference into the record, const when the record is.
template <class Record, class Visit> constexpr void VisitFields(Record& record, Visit&& visit) {
    ForEachField<std::remove_const_t<Record>>(
        [&record, &visit](const auto& field) { visit(field.name, record.*field.member); });
}
