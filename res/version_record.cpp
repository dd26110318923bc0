// The version record's fields: version 1.1.0.1, product "Flerpomaat".
#include "version_record.h"

namespace res {

const VersionRecord& version_record() {
    static constexpr VersionRecord kRecord{
        "1, 1, 0, 1",
        "1, 1, 0, 1",
        "RARIDEVE",
        "RARIDEVE.EXE",
        "Flerpomaat",
        "de Rarideve developers",
        "Rarideve: de flerpomaat text edditâh",
        kFirstCreditLine,
    };
    return kRecord;
}

}  // namespace res
