#pragma once
// What long work reports its progress to and asks whether to stop.

class String;

class ProgressListener
{
public:
    virtual ~ProgressListener() = default;
    // True once the user asked to stop.
    virtual bool Aborted() = 0;
    // The text line; the bar stays.
    virtual void DisplayProgress(const String& rxText) = 0;
    // The bar (0 to 1) and the text line.
    virtual void DisplayProgress(double axFraction, const String& rxText) = 0;
    // The bar only; the text stays.
    virtual void DisplayProgress(double axFraction) = 0;
};
