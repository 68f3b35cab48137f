/*
 * Maps field numbers 1 to 7 to their place in the record and on the screen, and turns a field into
 * the text a list line shows. PlaceOf looks the number up in a table; ListText falls back on it
 * for the fields that have no special list form.
 */
#include "editor/record_editor/record_fields.h"

#include <array>

namespace vtl::editor {
namespace {

// The list shows this much of a path; the rest is seen while editing it.
constexpr std::size_t kListedPath = 16;

const std::array<FieldPlace, 8> kPlaces{{
    {menu_record::kCp, 0, 0},  // no field 0
    {menu_record::kCp, 2, 2},
    {menu_record::kLevel, 5, 3},
    {menu_record::kMenu, 9, 15},
    {menu_record::kItem, 25, 20},
    {menu_record::kPath, 46, 30},
    {menu_record::kFile, 64, 12},
    {menu_record::kCommand, 78, 1},
}};

}  // namespace

const FieldPlace& PlaceOf(int fieldNumber) {
    // at() throws std::out_of_range for a number above 7 or below 0.
    return kPlaces.at(static_cast<std::size_t>(fieldNumber));
}

bool HasCommandLine(const MenuRecord& r) {
    return !TrimRight(r.Command()).empty();
}

bool IsDeletedMark(std::string_view level) {
    return level == kDeletedMark;
}

std::string ListText(const MenuRecord& r, int fieldNumber) {
    switch (fieldNumber) {
        case field::kPath:
            return std::string(r.Path().substr(0, kListedPath)) + "   ";
        case field::kFile:
            return std::string(r.File()) + "  ";
        case field::kCmd:
            return HasCommandLine(r) ? "Y" : "N";
        default:
            return std::string(r.Get(PlaceOf(fieldNumber).record));
    }
}

}  // namespace vtl::editor
