#pragma once

#include "Orvask/FileStream.h"

/// A text file under "log:" to which every call is written at once. Until Create() succeeds, text is dropped.
class LogFile {
public:
    /// Starts the file name + extension afresh. Characters that a file name cannot have become "_".
    bool Create(std::string_view name, std::string_view extension);
    bool IsOpen() const { return m_file.IsOpen(); }
    void Close() { m_file.Close(); }

    /// Neither adds a line end.
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void puts(std::string_view text) { m_file.WriteText(text); }

private:
    FileStream m_file;
};
