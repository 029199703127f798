/*
 * Opens a log in place under a cleaned name and formats text into it.
 */
#include "Orvask/LogFile.h"

#include "Debug/Debug.h"
#include "Orvask/FilePath.h"

#include <algorithm>
#include <cstdarg>

bool LogFile::Create(std::string_view name, std::string_view extension) {
    std::string fileName = FilePath::MakePath("", "", name, extension);
    // A lone "." is not a plain file name, so without this exception "run.txt" would become
    // "run_txt".
    const auto isForbidden = [](char c) { return c != '.' && !FilePath::IsPlainFileName({&c, 1}); };
    std::ranges::replace_if(fileName, isForbidden, '_');
    // The alias is added after the cleaning, which would replace its colon.
    return m_file.OpenInPlace("log:" + fileName);
}

void LogFile::printf(const char* format, ...) {
    if (!IsOpen()) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    puts(strFormatV(format, arguments));
    va_end(arguments);
}
