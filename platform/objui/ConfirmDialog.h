#pragma once
// Asks whether an operation goes ahead on a list of objects: the question,
// then the objects' names, one a line, and Yes and No.

#include "platform/base/String.h"

#include <boost/shared_ptr.hpp>

#include <functional>

#include <vector>

class Window;
class objectId;

class ConfirmDialog
{
public:
    ConfirmDialog(Window* pxParent, const String& rxQuestion);

    // True when the user confirmed; no objects need no confirmation.
    bool DoConfirm(const std::vector<boost::shared_ptr<objectId>>& rxObjects);

    // The box text for the objects.
    String MakeText(const std::vector<boost::shared_ptr<objectId>>& rxObjects) const;

private:
    Window* pmParent;
    String amQuestion;
};

// Asks for the confirmation of deleting the objects (none for no objects),
// deletes each on its own, runs axDeleted, then names those that could not
// be deleted in a box, each with the reason. The number deleted.
int DeleteConfirmedObjects(Window* pxParent, const std::vector<boost::shared_ptr<objectId>>& rxObjects,
                           const std::function<void()>& axDeleted);
