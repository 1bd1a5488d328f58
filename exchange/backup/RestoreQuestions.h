#pragma once
// The two questions of the restore. The default asks them in dialogs; tests
// install answers of their own.

#include "platform/base/String.h"

#include <boost/shared_ptr.hpp>

class Window;

class RestoreQuestions
{
public:
    virtual ~RestoreQuestions() = default;
    // 1: delete the present data first; 2: keep them; anything else: cancel.
    virtual short AskRestoreMode(Window* pxParent);
    // The owner question: false when cancelled, else rxKeepOwners is the answer.
    virtual bool AskOwners(Window* pxParent, const String& rxCaption, const String& rxPrompt,
                           const String& rxKeep, const String& rxMine, bool& rxKeepOwners);

    static RestoreQuestions& Get();
    // An empty pointer restores the dialogs.
    static void Install(const boost::shared_ptr<RestoreQuestions>& rxQuestions);
};
