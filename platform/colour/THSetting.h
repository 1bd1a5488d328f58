#pragma once
// The program's colorimetric properties: the two test illuminants of the
// metamerism index (A and F11 at first), kept in the user settings.

#include "platform/colour/IllumClass.h"

class THSetting
{
public:
    static THSetting& Instance();

    const IllumClass& GetIllumClass1() const { return amIllum1; }
    const IllumClass& GetIllumClass2() const { return amIllum2; }
    void SetIllumClasses(const IllumClass& rxIllum1, const IllumClass& rxIllum2);

    // Group "THSetting", keys "IllumClass1" and "IllumClass2": the illuminant
    // names. A name the repository does not know leaves that illuminant as it is.
    void LoadProperties();
    void SaveProperties() const;

private:
    THSetting();

    IllumClass amIllum1;
    IllumClass amIllum2;
};
