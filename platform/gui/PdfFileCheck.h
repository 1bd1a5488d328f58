#pragma once
// Whether a PDF file came out whole. The PDF engine does not tell a write
// that failed (a full disk, a file size limit): the file it leaves behind is
// cut or has holes. A whole file has its cross-reference table where the
// trailer says, each object where the table says, and its end mark.

#include <string>

// Empty when the file at rxPath is whole; else what is wrong with it. Its
// data are brought to the disk first, so that a late write error counts.
std::string PdfFileFault(const std::string& rxPath);
