// TalvekApplicationVersion: "V " and the application's version.
#include "promotion/talvek_application_version.h"

#include "platform/services/os.h"

void TalvekApplicationVersion::OnEnable() { UpdateVersion(); }

void TalvekApplicationVersion::UpdateVersion() {
  if (versionNumber) versionNumber->text = "V " + lw::OS::version();
}
