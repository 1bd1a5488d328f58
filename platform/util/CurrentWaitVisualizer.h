#pragma once
// The process-wide progress display: while an object lives, its progress
// window is the one that work deep down reports to. Objects nest; the
// innermost alive is current.

#include <boost/shared_ptr.hpp>

class ProgressListener;
class String;
class WaitVisualizer;

class CurrentWaitVisualizer
{
public:
    // A progress window shown at once; axAbortButton offers an abort.
    CurrentWaitVisualizer(const String& rxTitle, const String& rxText, bool axAbortButton);
    ~CurrentWaitVisualizer();
    CurrentWaitVisualizer(const CurrentWaitVisualizer&) = delete;
    CurrentWaitVisualizer& operator=(const CurrentWaitVisualizer&) = delete;

    // The current display; empty when none lives.
    static boost::shared_ptr<ProgressListener> Get();
    // The current display's bar (0 to 1); nothing when none lives.
    static void Display(double axFraction);
    // Suspend and resume the current display (a query that should show no
    // progress of its own). Calls nest; Enable without Disable does nothing.
    static void Disable();
    static void Enable();

private:
    boost::shared_ptr<WaitVisualizer> pmVisualizer;
};

// The current display suspended while it lives (a query that should show no
// progress of its own).
class WaitVisualizerPause
{
public:
    WaitVisualizerPause() { CurrentWaitVisualizer::Disable(); }
    ~WaitVisualizerPause() { CurrentWaitVisualizer::Enable(); }
    WaitVisualizerPause(const WaitVisualizerPause&) = delete;
    WaitVisualizerPause& operator=(const WaitVisualizerPause&) = delete;
};
