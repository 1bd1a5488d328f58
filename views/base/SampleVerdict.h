#pragma once
// The verdict on a series' current sample, the same in every window: pass
// within the inner limit; marginal within only the outer one, when the open
// job's check factor is not 1; fail when the standard can be judged at all.

class Serie;

enum class SampleVerdict { Pass, Marginal, Fail, None };

SampleVerdict JudgeCurrentSample(const Serie& rxSerie);
