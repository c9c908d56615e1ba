/*
 * Makes errors name the input they are about, in two ways. ForFile ends an error by reporting its
 * message and returning false, while NamingErrors lets it travel on with the path in it, for an
 * outer caller to report.
 */
#include "view/input_errors.h"

#include "cmdline/program_basics.h"
#include "view/view_error.h"
#include "io/file_error.h"
#include "io/message_table.h"
#include "io/out_of_memory.h"

#include <new>

std::string MessageOf(CException& error, const std::string& path) {
    FillInMissingPath(error, path);
    if (const auto* viewError = dynamic_cast<const ViewError*>(&error)) {
        if (viewError->NamesNoFile()) return path + ": " + viewError->Text();
    }
    const std::string message = error.MessageText();
    if (message.empty()) return VORLIX_TEXT_INTERNAL_ERROR;
    if (dynamic_cast<const OutOfMemory*>(&error) != nullptr) return path + ": " + message;
    return message;
}

void NamingErrors(const std::string& path, const std::function<void()>& action) {
    try {
        action();
    } catch (FileError& error) {
        // The path is written into the caught object itself and the bare throw sends that same
        // object on, so callers can still catch it as a FileError.
        FillInMissingPath(error, path);
        throw;
    } catch (CException& error) {
        const auto* viewError = dynamic_cast<const ViewError*>(&error);
        // A ViewError that already names its file passes unchanged; wording it again could blame
        // the wrong path.
        if (viewError != nullptr && !viewError->NamesNoFile()) throw;
        throw ViewError(MessageOf(error, path));
    } catch (const std::bad_alloc&) {
        throw ViewError(path + ": " + VORLIX_TEXT_OUT_OF_MEMORY);
    }
}

bool ForFile(const std::string& path, const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (CException& error) {
        ReportError(MessageOf(error, path));
    } catch (const std::bad_alloc&) {
        ReportError(path + ": " + VORLIX_TEXT_OUT_OF_MEMORY);
    }
    return false;
}
