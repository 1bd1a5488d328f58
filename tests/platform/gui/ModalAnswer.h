#pragma once
// Answers the next modal dialog of a kind once it stands, as the user would,
// however many dialogs come before it; the answer is withdrawn with the object.

#include "platform/gui/GuiQt.h"
#include "platform/gui/Window.h"
#include "platform/gui/WindowImpl.h"

#include <QApplication>
#include <QTimer>

#include <functional>
#include <memory>

template <class Dialog> class ModalAnswer
{
public:
    explicit ModalAnswer(std::function<void(Dialog&)> axAnswer) : amAnswer(std::move(axAnswer))
    {
        amTimer.setInterval(5);
        QObject::connect(&amTimer, &QTimer::timeout, [this] {
            auto* plDialog = dynamic_cast<Dialog*>(guiqt::WindowOf(QApplication::activeModalWidget()));
            if (!plDialog)
                return;
            amTimer.stop();
            amAnswered = true;
            amAnswer(*plDialog);
        });
        amTimer.start();
    }
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    bool Answered() const { return amAnswered; }

private:
    std::function<void(Dialog&)> amAnswer;
    QTimer amTimer;
    bool amAnswered = false;
};
