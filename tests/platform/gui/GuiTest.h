#pragma once
// Shared by the GUI tests: an application object and small helpers.

#include "platform/gui/Application.h"
#include "platform/gui/GuiQt.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class TestApplication : public MDIApplication
{
public:
    void Main(int, char*[]) override {}
    void UserEvent(unsigned long axEvent, void* pxData) override
    {
        amUserEvents.push_back(axEvent);
        MDIApplication::UserEvent(axEvent, pxData);
    }
    std::vector<unsigned long> amUserEvents;
};

class GuiTest : public ::testing::Test
{
protected:
    GuiTest() { guiqt::EnsureQtApplication(); }
    static void Process()
    {
        for (int alRound = 0; alRound < 3; ++alRound)
            QCoreApplication::processEvents();
    }
    // Runs when an event loop next runs, for example inside a dialog's Execute.
    static void Later(std::function<void()> axCall) { QTimer::singleShot(0, std::move(axCall)); }

    TestApplication amApp;
};
