#pragma once
// An asynchronous result the services hand to their waiters: pending, then succeeded or failed
// with an error. Continuations run on the main thread, in the order they were attached; one
// attached to a finished task runs at once.
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace farm {

/// The error a failed services start-up carries.
class ServicesError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class ServiceTask {
  public:
    enum class State { Pending, Succeeded, Failed };
    using Continuation = std::function<void(const ServiceTask&)>;

    State state() const { return state_; }
    bool IsCompleted() const { return state_ != State::Pending; }
    bool IsFaulted() const { return state_ == State::Failed; }
    /// The failure (nullptr unless failed).
    std::exception_ptr error() const { return error_; }
    /// The failure's text ("" unless failed).
    std::string ErrorMessage() const;
    /// Rethrows the failure; nothing when the task succeeded or is pending.
    void RethrowIfFaulted() const {
        if (error_) std::rethrow_exception(error_);
    }

    void Then(Continuation next);
    /// The first completion counts; later ones are ignored.
    void Succeed();
    void Fail(std::exception_ptr error);

  private:
    void RunContinuations();

    State state_ = State::Pending;
    std::exception_ptr error_;
    std::vector<Continuation> continuations_;
};

/// The message of an exception held in `error`, or "unknown error".
std::string ExceptionMessage(const std::exception_ptr& error);
/// The readable type of the exception held in `error` ("std::runtime_error"), or "unknown".
std::string ExceptionTypeName(const std::exception_ptr& error);

}  // namespace farm
