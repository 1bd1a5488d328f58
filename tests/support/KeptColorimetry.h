#pragma once
// The colorimetry's measuring condition and paper white as a test found
// them, given back when it ends: a job opened in a test makes its
// conditions the program's, and a later test in the same process would
// start from them.

#include "platform/colour/CMetry.h"

class KeptColorimetry
{
public:
    KeptColorimetry()
        : amCondition(CMetry::Instance().GetMeasuringConditions()), amPaper(CMetry::Instance().GetPaperSpectrum())
    {
    }
    ~KeptColorimetry()
    {
        CMetry::Instance().SetMeasuringConditions(amCondition);
        CMetry::Instance().EnterWhite(amPaper);
    }
    KeptColorimetry(const KeptColorimetry&) = delete;
    KeptColorimetry& operator=(const KeptColorimetry&) = delete;

    // The state of a program just started: the default condition, no paper white.
    static void StartFresh()
    {
        CMetry::Instance().SetMeasuringConditions(MeasuringCondition());
        CMetry::Instance().EnterWhite(ReflectanceSpectrum());
    }

private:
    MeasuringCondition amCondition;
    ReflectanceSpectrum amPaper;
};
