// What a new configuration holds beyond zeros: empty codes and IDs, the
// user tone tables and the user 5-tone format. The image writes these when
// it is made new; the catalogue's rows read them back as their defaults.
#pragma once

namespace k900 {

class CRadioImage;

void WriteNewConfigurationDefaults(CRadioImage& image);

}  // namespace k900
