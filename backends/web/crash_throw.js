// A C++ exception nobody catches (the page is built without catching them) leaves the wasm as a
// bare number, without a stack: the throw itself keeps what the crash report needs, the stack
// at the throw and the exception's type and message.
mergeInto(LibraryManager.library, {
  __cxa_throw__sig: "viii",
  __cxa_throw__deps: ["$ExceptionInfo", "$exceptionLast", "$uncaughtExceptionCount"],
  __cxa_throw: function (ptr, type, destructor) {
    var info = new ExceptionInfo(ptr);
    info.init(type, destructor);
    exceptionLast = ptr;
    uncaughtExceptionCount++;
    if (Module.farmCrash) {
      // std::type_info: its vtable, then its mangled name; the standard errors keep the text
      // of what() right after their vtable.
      var name = UTF8ToString(HEAPU32[(type >> 2) + 1]);
      var text = /^St\d+(runtime|logic|range|overflow|underflow|domain|length)_error$|^St(12out_of_range|16invalid_argument)$/.test(name)
        ? UTF8ToString(HEAPU32[(ptr >> 2) + 1], 255) : "";
      Module.farmCrash.thrown = { ptr: ptr, type: name, what: text, stack: new Error().stack };
    }
    throw ptr;
  },
});
