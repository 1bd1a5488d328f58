#pragma once
// The verdict on a series' current sample, the same in every window: pass
// within the inner limit; marginal within only the outer one, when the open
// job's check factor is not 1; fail when the standard can be judged at all.

#include "platform/base/Color.h"
#include "platform/base/String.h"

class MyMDIWindow;
class Serie;

enum class SampleVerdict { Pass, Marginal, Fail, None };

SampleVerdict JudgeCurrentSample(const Serie& rxSerie);

// The verdict's word of "AllgDisplayStr" (1 pass, 3 marginal, 2 fail) in
// the owner's text colour of it; not judged, an empty word.
struct VerdictText
{
    bool amJudged = false;
    String amWord;
    Color amColour;
};

VerdictText JudgeCurrentSampleText(const Serie& rxSerie, const MyMDIWindow& rxOwner);
