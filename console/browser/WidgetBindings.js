// The JavaScript half of the browser's platform (Bindings.h), linked with --js-library.
// `Module` is the object the page passed to the module factory: one per run, holding the key
// data the widget sent (keyQueue), the waiter of a pending wait, and the page's callbacks
// (onBytes, onKeyWait, onRunEnded).
// Only the functions a build calls are linked into it.
mergeInto(LibraryManager.library, {
  davururiWidgetWrite: function (bytes, length) {
    Module.onBytes(HEAPU8.slice(bytes, bytes + length));
  },

  // Asyncify unwinds the module while the promise is pending, so the page stays live; the
  // name is listed in ASYNCIFY_IMPORTS. The page is told when the program comes to rest: what
  // it has written is complete until a key comes.
  davururiWidgetWaitKeys: function (timeoutMs) {
    return Asyncify.handleAsync(async () => {
      if (Module.keyQueue.length) return 1;
      if (Module.onKeyWait) Module.onKeyWait();
      return await new Promise((resolve) => {
        const timer = timeoutMs < 0 ? null : setTimeout(() => {
          Module.keyWaiter = null;
          resolve(0);
        }, timeoutMs);
        Module.keyWaiter = () => {
          if (timer !== null) clearTimeout(timer);
          Module.keyWaiter = null;
          resolve(1);
        };
      });
    });
  },

  davururiWidgetReadKeys: function (bytes, capacity) {
    const taken = Module.keyQueue.splice(0, capacity);
    HEAPU8.set(taken, bytes);
    return taken.length;
  },

  davururiWidgetKeysWaiting: function () {
    return Module.keyQueue.length ? 1 : 0;
  },

  davururiWidgetDiscardKeys: function () {
    Module.keyQueue.length = 0;
  },

  davururiWidgetRunEnded: function () {
    Module.onRunEnded();
  },

  davururiNodeIsTerminal: function (fd) {
    return require('tty').isatty(fd) ? 1 : 0;
  },

  davururiNodeSleep: function (ms) {
    Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, ms);
  },
});
