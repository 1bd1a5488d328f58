#include "platform/colour/THSetting.h"

#include "platform/colour/IlluminantRepository.h"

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
