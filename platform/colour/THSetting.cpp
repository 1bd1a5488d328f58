/*
 * Keeps the two test illuminants in one shared instance and exchanges their names with UserConfig.
 * Construction sets A and F11 without reading the settings; saved choices arrive only through
 * LoadProperties, and changes are written only by SaveProperties.
 */
#include "platform/colour/THSetting.h"

#include "platform/colour/IlluminantRepository.h"
#include "platform/util/UserConfig.h"

THSetting& THSetting::Instance()
{
    static THSetting alInstance;
    return alInstance;
}

THSetting::THSetting()
    : amIllum1(pellucor::cmetry::IlluminantRepository::Get("A")),
      amIllum2(pellucor::cmetry::IlluminantRepository::Get("F11"))
{
}

void THSetting::SetIllumClasses(const IllumClass& rxIllum1, const IllumClass& rxIllum2)
{
    amIllum1 = rxIllum1;
    amIllum2 = rxIllum2;
}

void THSetting::LoadProperties()
{
    const auto alRead = [](const char* pxKey, IllumClass& rxIllum) {
        const String alName = UserConfig::Instance()->ReadKey("THSetting", pxKey, rxIllum.GetName());
        // The handle is replaced only after a successful lookup, and each illuminant is handled
        // alone: an unknown first name does not stop the second from loading.
        if (const auto alIlluminant = pellucor::cmetry::IlluminantRepository::Get(alName.ToStdString()))
            rxIllum = IllumClass(alIlluminant);
    };
    alRead("IllumClass1", amIllum1);
    alRead("IllumClass2", amIllum2);
}

void THSetting::SaveProperties() const
{
    UserConfig::Instance()->WriteKey("THSetting", "IllumClass1", amIllum1.GetName());
    UserConfig::Instance()->WriteKey("THSetting", "IllumClass2", amIllum2.GetName());
}
