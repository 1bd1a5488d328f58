#pragma once
// Everything the driver shows goes through one installed DriverUi: message
// boxes, the progress dialog, the configuration dialog, the remote view and
// the host window that owns them. The default is headless: boxes are logged
// and answered Cancel or No (OK where it is the only button), progress is
// never cancelled, dialogs are not shown.

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>
#include <vector>

// Message box styles and answers of the driver's boxes.
enum : unsigned
{
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_SYSTEMMODAL = 0x1000,
};
enum : int
{
    IDOK = 1,
    IDCANCEL = 2,
    IDYES = 6,
    IDNO = 7,
};

// A progress state; texts left absent stay as they were.
struct ProgressUpdate
{
    const std::string* pmTitle = nullptr;
    const std::string* pmText = nullptr;
    const int* pmPosition = nullptr;
    const int* pmMaximum = nullptr;
    const int* pmMode = nullptr;
};

class DriverUi
{
public:
    virtual ~DriverUi() = default;

    virtual int MessageBox(const std::string& rxText, const std::string& rxCaption, unsigned axStyle);
    // The title of the host's main window; empty when it has none visible.
    virtual std::string HostWindowTitle();

    // Shows the dialog when none is up; false once Cancel was pressed.
    virtual bool UpdateProgress(const ProgressUpdate& rxUpdate);
    virtual bool IsProgressCancelled();
    virtual void StopProgress();

    // IDOK or IDCANCEL; the dialog writes the driver settings itself. The
    // headless form shows nothing and answers IDCANCEL.
    virtual int RunConfigurationDialog();
    // The remote view of the instrument screen; the headless form returns at once.
    virtual void RunRemoteView();

    // A box with Cancel only that stays up while the caller works on and
    // closes it (the headless form only logs it); whether Cancel was pressed
    // since it was shown; closing it counts as OK, not as Cancel.
    virtual void ShowModelessBox(const std::string& rxText, const std::string& rxCaption, unsigned axStyle);
    virtual bool ModelessBoxCancelled();
    virtual void CloseModelessBox();

    // The installed one; else the fallback's answer; else the headless default.
    static DriverUi& Get();
    // An empty pointer restores the headless default.
    static void Install(const boost::shared_ptr<DriverUi>& rxUi);
    // Asked while nothing is installed: a windowed DriverUi, or null while
    // the host has no windows (the Qt one registers this).
    static void SetFallback(DriverUi* (*pxFallback)());
    // Where the headless boxes are written; unset: nowhere.
    static void SetLogger(std::function<void(const std::string&)> axLogger);
};

// A double for tests: answers from its script and records every call.
class ScriptedDriverUi : public DriverUi
{
public:
    int MessageBox(const std::string& rxText, const std::string& rxCaption, unsigned axStyle) override;
    std::string HostWindowTitle() override { return amHostTitle; }
    bool UpdateProgress(const ProgressUpdate& rxUpdate) override;
    bool IsProgressCancelled() override;
    void StopProgress() override;
    int RunConfigurationDialog() override;
    void RunRemoteView() override;
    void ShowModelessBox(const std::string& rxText, const std::string& rxCaption, unsigned axStyle) override;
    bool ModelessBoxCancelled() override { return amModelessCancelled; }
    void CloseModelessBox() override;

    // The modeless box counts as cancelled.
    bool amModelessCancelled = false;
    // Answers of the next boxes in order; when they run out, the headless ones.
    std::vector<int> amBoxAnswers;
    // Cancel is pressed once this many updates were shown; -1: never.
    int amCancelAfter = -1;
    int amConfigAnswer = IDCANCEL;
    // Run by RunConfigurationDialog before it answers (a dialog writes settings).
    std::function<void()> amOnConfigure;
    std::string amHostTitle;

    std::vector<std::string> amCalls; // "box <caption>: <text>", "progress <title>|<text>|<pos>/<max>", ...

private:
    int amUpdates = 0;
    bool amCancelled = false;
    std::string amTitle, amText;
    int amPosition = 0, amMaximum = 0;
};
