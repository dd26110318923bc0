// The version record and the About box's credit lines.
#pragma once

#include <string_view>

namespace res {

// Describes the program's version as views of text, beside the credit lines; the first credit line
// also serves as the record's legal_copyright, so editing it changes both.
struct VersionRecord {
    std::string_view file_version;     // "1, 1, 0, 1"
    std::string_view product_version;  // "1, 1, 0, 1"
    std::string_view internal_name;
    std::string_view original_filename;
    std::string_view product_name;
    std::string_view company_name;
    std::string_view file_description;
    std::string_view legal_copyright;
};

inline constexpr std::string_view kFirstCreditLine = "Caupyright (C) 2026 Rarideve";
inline constexpr std::string_view kSecondCreditLine = "Maide by de Rarideve team";

const VersionRecord& version_record();

}  // namespace res
