// A small client of classic WebDriver (the W3C protocol over HTTP), as much
// of it as the page's browser test asks of WebKitGTK's WebKitWebDriver:
// a session, its page, scripts, key and pointer actions, its window's size
// and a screenshot.

// The Space key, as WebDriver's actions name it.
const SPACE = "\uE00D";

// Opens a session on the driver at `address` with `capabilities`; resolves
// to the calls on it.
export async function webdriverSession(address, capabilities) {
  const call = async (method, path, body) => {
    const answer = await fetch(`${address}${path}`, {
      method,
      headers: { "content-type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const { value } = await answer.json();
    if (!answer.ok) throw new Error(`WebDriver ${method} ${path}: ${value?.error}: ${value?.message}`);
    return value;
  };
  const { sessionId } = await call("POST", "/session", { capabilities: { alwaysMatch: capabilities } });
  const at = (path) => `/session/${sessionId}${path}`;
  return {
    goto: (url) => call("POST", at("/url"), { url }),
    refresh: () => call("POST", at("/refresh"), {}),
    // `source` is a function's source; it gets `argument`, and what it
    // returns (a promise's value once it settles) comes back as JSON.
    execute: (source, argument) =>
      call("POST", at("/execute/sync"), { script: `return (${source})(arguments[0]);`, args: [argument ?? null] }),
    pressSpace: () =>
      call("POST", at("/actions"), {
        actions: [{ type: "key", id: "keyboard", actions: [{ type: "keyDown", value: SPACE }, { type: "keyUp", value: SPACE }] }],
      }),
    windowRect: (rect) => call("POST", at("/window/rect"), rect),
    screenshot: async () => Buffer.from(await call("GET", at("/screenshot")), "base64"),
    close: () => call("DELETE", at("")),
  };
}
