/*
 * Holds the one-time outcome of a service start-up and runs the continuations waiting for it, and
 * turns exception pointers into text for logs. The first Succeed or Fail wins and later calls do
 * nothing.
 */
#include "services/service_task.h"

#include <cstdlib>
#include <typeinfo>

#include <cxxabi.h>

namespace farm {

std::string ExceptionMessage(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

std::string ExceptionTypeName(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        // typeid on the reference yields the thrown type, not std::exception: a std::runtime_error
        // is named as such.
        const char* mangled = typeid(e).name();
        int status = 0;
        char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
        std::string name = status == 0 && readable ? readable : mangled;
        // The demangler allocates with malloc, so its buffer is freed here, after the copy into
        // name; freeing null is harmless.
        std::free(readable);
        return name;
    } catch (...) {
        return "unknown";
    }
}

std::string ServiceTask::ErrorMessage() const {
    return ExceptionMessage(error_);
}

void ServiceTask::Then(Continuation next) {
    if (!next) return;
    if (IsCompleted()) {
        next(*this);
        return;
    }
    continuations_.push_back(std::move(next));
}

void ServiceTask::Succeed() {
    if (IsCompleted()) return;
    // Set before the continuations run, so they see a completed task.
    state_ = State::Succeeded;
    RunContinuations();
}

void ServiceTask::Fail(std::exception_ptr error) {
    if (IsCompleted()) return;
    state_ = State::Failed;
    // A null error is replaced, so a failed task has an exception to rethrow.
    error_ = error ? error : std::make_exception_ptr(ServicesError("unknown error"));
    RunContinuations();
}

void ServiceTask::RunContinuations() {
    // A continuation may attach another one; that one runs at once since the task is done.
    std::vector<Continuation> pending = std::move(continuations_);
    continuations_.clear();
    for (Continuation& next : pending) next(*this);
}

}  // namespace farm
