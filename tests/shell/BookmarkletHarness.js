// Runs a bookmarklet as a browser runs it, once for each click given, in a page whose clipboard
// behaves as the click's scenario says, and prints what each click did as a JSON array: the URL
// it opened (null: none), the alerts it showed, what it put on the clipboard (null: nothing),
// the copy listeners it left behind and the length of the page.
//
//     node BookmarkletHarness.js <file holding the javascript: URL> <scenario>:<page length>...
//
// Scenarios: "copy" (the copy event reaches the script's listener), "copy-refused"
// (execCommand answers false: no user gesture), "copy-throws", "copy-ignored" (the command
// runs but no copy event is sent), "api-ok" and "api-fails" (execCommand refused, the
// asynchronous clipboard API there and succeeding or failing).
const fs = require('fs');
const vm = require('vm');
const { webcrypto } = require('crypto');

const [file, ...clicks] = process.argv.slice(2);
const bookmarklet = fs.readFileSync(file, 'utf8');
if (!bookmarklet.startsWith('javascript:'))
    throw new Error('not a javascript: URL');
// A browser decodes the percent escapes of a javascript: URL before it runs the script.
const code = decodeURIComponent(bookmarklet.slice('javascript:'.length));

function click(scenario, pageLength) {
    const start = '<head><title>订单</title></head><body><p>尽享淘宝乐趣</p>';
    const end = '</body>';
    const page = start + 'x'.repeat(Math.max(0, pageLength - start.length - end.length)) + end;

    // The listeners left behind are counted once every click has ended.
    const listeners = [];
    const result = { href: null, alerts: [], clipboard: null, listeners, pageLength: page.length };
    const refused = ['copy-refused', 'api-ok', 'api-fails'].includes(scenario);

    const document = {
        documentElement: { innerHTML: page },
        addEventListener(type, listener) {
            if (type === 'copy')
                listeners.push(listener);
        },
        removeEventListener(type, listener) {
            const at = listeners.indexOf(listener);
            if (at >= 0)
                listeners.splice(at, 1);
        },
        execCommand(command) {
            if (command !== 'copy' || refused)
                return false;
            if (scenario === 'copy-throws')
                throw new Error('SecurityError');
            let data = null;
            let prevented = false;
            const event = {
                clipboardData: {
                    setData(type, value) {
                        if (type === 'text/plain')
                            data = value;
                    },
                    getData() { return data; },
                },
                preventDefault() { prevented = true; },
            };
            if (scenario !== 'copy-ignored')
                listeners.slice().forEach(listener => listener(event));
            if (prevented)
                result.clipboard = data;
            return true;
        },
    };

    const location = {
        get href() { return 'https://trade.example.com/detail.htm?id=7'; },
        set href(url) { result.href = url; },
    };

    const navigator = {};
    if (scenario === 'api-ok' || scenario === 'api-fails') {
        navigator.clipboard = {
            writeText(text) {
                if (scenario === 'api-fails')
                    return Promise.reject(new Error('NotAllowedError'));
                result.clipboard = text;
                return Promise.resolve();
            },
        };
    }

    const context = vm.createContext({
        document,
        location,
        navigator,
        crypto: webcrypto,
        alert: message => result.alerts.push(String(message)),
    });
    vm.runInContext(code, context);
    return result;
}

const results = clicks.map(each => {
    const [scenario, pageLength] = each.split(':');
    return click(scenario, Number(pageLength));
});
// The clipboard API answers later: report once every pending promise has run.
setTimeout(() => {
    for (const result of results)
        result.listeners = result.listeners.length;
    process.stdout.write(JSON.stringify(results));
}, 0);
