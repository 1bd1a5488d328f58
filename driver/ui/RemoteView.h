#pragma once
// The remote view of the instrument screen (layout 116): the picture turned
// by 270 degrees, 320 x 240 pixels; a click into it is a touch there, four
// buttons send the flicks. After each action the picture is fetched again
// 250 ms later. It runs inside the caller's session: its commands go to the
// session directly.

#include "platform/mfc/qt/CDialog.h"

#include <QImage>

#include <string>

class QLabel;

class VirtualScreen : public CDialog
{
public:
    explicit VirtualScreen(QWidget* pxOwner);

    // Takes a "Screen bitmap" answer; an empty, short or malformed one keeps
    // the picture. False when it was kept.
    bool ApplyAnswer(const std::string& rxAnswer);
    void Refresh();
    const QImage& Picture() const { return amPicture; }
    QLabel* PictureControl() const;

protected:
    void mousePressEvent(QMouseEvent* pxEvent) override;
    // The skin's dialog brush behind the skinned buttons.
    void paintEvent(QPaintEvent* pxEvent) override;

private:
    void Send(const std::string& rxCommand);

    QImage amPicture;
};
