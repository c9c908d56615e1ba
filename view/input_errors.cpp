/*
 * Runs one step for one file and turns the errors it knows into a reported message. ForFile
 * catches, then calls MessageOfCaughtError, which rethrows the same exception to sort it by type.
 * Where an error carries its own fileInHand, that name is used in place of the path given.
 */
#include "view/input_errors.h"

#include "cmdline/program_basics.h"
#include "view/view_error.h"
#include "io/file_error.h"
#include "io/message_table.h"
#include "io/out_of_memory.h"
#include "io/quoted_name.h"

#include <new>

namespace {

const std::string& FileOf(const CException& error, const std::string& path) {
    return error.fileInHand.empty() ? path : error.fileInHand;
}

std::string QuotedFileOf(const CException& error, const std::string& path) {
    return QuotedName(FileOf(error, path));
}

std::string TextOrInternal(const CException& error) {
    const std::string message = error.MessageText();
    return message.empty() ? VORLIX_TEXT_INTERNAL_ERROR : message;
}

}  // namespace

std::string MessageOfCaughtError(const std::string& path) {
    try {
        // Needs an exception in handling; outside a catch block this ends the program. CException
        // is the base of the types caught before it, so its handler has to stay last.
        throw;
    } catch (FileError& error) {
        const std::string message = FileErrorTextIn(error, FileOf(error, path));
        return message.empty() ? VORLIX_TEXT_INTERNAL_ERROR : message;
    } catch (const ViewError& error) {
        return error.NamesNoFile() ? QuotedFileOf(error, path) + ": " + error.Text() : TextOrInternal(error);
    } catch (const OutOfMemory& error) {
        const std::string message = error.MessageText();
        return message.empty() ? VORLIX_TEXT_INTERNAL_ERROR : QuotedFileOf(error, path) + ": " + message;
    } catch (const CException& error) {
        return TextOrInternal(error);
    }
}

bool ForFile(const std::string& path, const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const CException&) {
        ReportError(MessageOfCaughtError(path));
    } catch (const std::bad_alloc&) {
        // std::bad_alloc is no CException, so it needs a handler of its own.
        ReportError(QuotedName(path) + ": " + VORLIX_TEXT_OUT_OF_MEMORY);
    }
    return false;
}
