#pragma once
// The program's colorimetric properties: the two test illuminants of the
// metamerism index (A and F11 at first).

#include "platform/colour/IllumClass.h"

class THSetting
{
public:
    static THSetting& Instance();

    const IllumClass& GetIllumClass1() const { return amIllum1; }
    const IllumClass& GetIllumClass2() const { return amIllum2; }
    void SetIllumClasses(const IllumClass& rxIllum1, const IllumClass& rxIllum2);

private:
    THSetting();

    IllumClass amIllum1;
    IllumClass amIllum2;
};
