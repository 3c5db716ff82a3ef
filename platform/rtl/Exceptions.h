#pragma once
/// \file
/// The run-time library's exception class tree. Every failure of the system is one of these,
/// carrying a fixed English message.
#include <exception>
#include <string>

namespace lumo {

/// Root of the tree: a failure with the message the player or the log is shown.
class Exception : public std::exception {
public:
    /// An exception carrying message.
    explicit Exception(std::string message) : FMessage(std::move(message)) {}
    /// The message, as reports show it.
    const std::string& Message() const noexcept { return FMessage; }
    /// The message, for code that catches std::exception.
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};

/// The silent exception: the application's handling skips it without a report.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
};

class EMathError : public Exception {
    using Exception::Exception;
};
/// Invalid floating-point operation: a value that is not a number or does not fit.
class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EIntError : public Exception {
    using Exception::Exception;
};
/// Integer division by zero.
class EDivByZero : public EIntError {
public:
    EDivByZero() : EIntError("Division by zero") {}
};

class EStreamError : public Exception {
    using Exception::Exception;
};
class EFOpenError : public EStreamError {
    using EStreamError::EStreamError;
};
/// A form definition that cannot be read: malformed text, unknown class, property or handler.
class EReadError : public EStreamError {
    using EStreamError::EStreamError;
};

/// An operation not allowed in the object's state, e.g. drawing on a canvas without a handle.
class EInvalidOperation : public Exception {
    using Exception::Exception;
};

class EListError : public Exception {
    using Exception::Exception;
};

} // namespace lumo
