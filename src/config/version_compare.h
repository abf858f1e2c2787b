// The update check's rule for whether the installed application version is older than the
// version last published in the store, which the remote settings carry as one decimal number.
#pragma once

#include <string_view>

namespace VelModel {

// A version of one or two parts ("1", "1.0", "1.05") is read as a decimal number and is older
// when strictly less than the published number. A version of three or more parts ("1.2.3") is
// compared part by part, as whole numbers, with the parts of the published number written out
// ("1.1" gives 1 and 1); missing parts count as zero, so 1.1.0 equals 1.1 and 1.0.9 is older.
// Parts are decimal digits only: any other text (empty, "v1.2", "1.2-beta", a negative
// published number) is never older, so no update is offered on a version nobody can read.
bool IsOlderThanPublished(std::string_view installedVersion, float publishedVersion);

}  // namespace VelModel
