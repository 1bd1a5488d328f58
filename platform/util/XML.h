#pragma once
// An XML document of named elements, written and read in one fixed order.
//
// Type 0 (stream) is written into memory and stored to a stream or a file,
// or loaded from one and read. Type 1 (write) streams into a temporary file
// from Store(path) on; Finish renames it over the path, and a document
// released without Finish leaves the path untouched. Type 2 (read) is loaded
// from a file and read in document order.
//
// The root element "Document" carries the document name, the application's
// name and version and the document version; Load answers false for a
// document of another name. Reading keeps one cursor per level: EnterNode and
// GetValue take the next unread child of that name, passing over unread
// children of other names, and IsNodeAvailable looks at the next unread child
// only. Input goes through XMLSafeLoader. Failures throw XMLException.

#include <iosfwd>
#include <memory>
#include <string>

enum XMLType
{
    XML_TYPE_STREAM = 0,
    XML_TYPE_WRITE = 1,
    XML_TYPE_READ = 2
};

class XML
{
public:
    XML(const std::string& rxDocumentName, const std::string& rxApplicationName,
        const std::string& rxApplicationVersion, const std::string& rxDocumentVersion, XMLType axType);
    ~XML();
    XML(const XML&) = delete;
    XML& operator=(const XML&) = delete;

    XMLType GetType() const;
    const std::string& GetDocumentName() const;

    // Types 0 and 2. False for a document of another name; XMLException for a
    // file that cannot be read or that the safe loader refuses.
    bool Load(const std::string& rxPath);
    bool Load(std::istream& rxIn, const std::string& rxSource = "stream");
    // Type 2: Load, with the same answers, refusals and reading, but the
    // elements two levels below the root held parsed one at a time, so that
    // a large file takes little more memory than its largest such element.
    // The text of an element holding such elements is not read.
    bool LoadByParts(const std::string& rxPath);
    // Of the loaded document's root.
    const std::string& GetLoadedApplicationName() const;
    const std::string& GetLoadedApplicationVersion() const;
    const std::string& GetLoadedDocumentVersion() const;
    bool IsReading() const;

    // Type 1: begins the file; writing follows. Type 0: writes the finished
    // document to the file (replacing it whole).
    void Store(const std::string& rxPath);
    // Removes the temporary files that stores of rxPath by processes of this
    // host left when they died; those of live processes stay.
    static void RemoveStaleTempFiles(const std::string& rxPath);
    // Type 0.
    void Store(std::ostream& rxOut);
    // Type 1: closes the document and renames it over the path.
    void Finish();
    // Type 1: drops the temporary file; the path stays as it was.
    void Discard();
    // Writing: what follows is held back until KeepPart writes it on, or
    // DropPart takes it back whole, as if it had never been written. One
    // part at a time.
    void BeginPart();
    void KeepPart();
    void DropPart();

    // Writing: a new child. Reading: the next unread child of that name;
    // false (nothing entered) when there is none.
    bool EnterNode(const std::string& rxName);
    // Reading: an element holding twice a child read once is refused with
    // XMLException, and left all the same.
    void LeaveNode();
    // Writing: always true. Reading: the next unread child has that name.
    bool IsNodeAvailable(const std::string& rxName) const;

    // A child holding text. Reading: false, reading nothing, when no unread
    // child of that name follows.
    void SetValue(const std::string& rxName, const std::string& rxText);
    bool GetValue(const std::string& rxName, std::string& rxText);

    // The names of the open elements from the root, each followed by "/".
    std::string GetCurrentPath() const;
    // Reading: the byte offset in the input reached so far, never falling.
    unsigned long long GetReadPos() const;

    // Writing: children start on a line of their own, indented, or not.
    void DisableIntend();
    void EnableIntend();

private:
    class Impl;
    std::unique_ptr<Impl> pmImpl;
};
