#pragma once

#include <QString>

class FrmTest;

// Open and Save as the benchmarks run them. Until the File menu's commands exist these are
// their core: Open reads the whole file into the editing area, Save writes the editing
// area's bytes and a closing CR LF through an atomic save. Once the commands land, these
// two should call them (with a scripted chooser) so the figures follow the real code.
bool OpenDocumentFile(FrmTest &window, const QString &path);
bool SaveDocumentFile(FrmTest &window, const QString &path);
