/*
 * Grabs Ctrl+W on the X11 root window and turns each matching key press into the activated()
 * signal. registerKey() finds the keycode, takes the grabs and installs the object as a native
 * event filter; unregisterKey() undoes this, and the destructor calls it. m_keycode is the shared
 * state: it stays 0 until the grabs have succeeded, and the filter ignores events while it is 0.
 */
#include "shell/BossKey.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace bosskey_detail {

constexpr uint32_t KeysymLowerW = 0x0077;
constexpr uint32_t KeysymUpperW = 0x0057;

// Lock (Caps Lock) and Mod2 (Num Lock) must not stop the key from working.
constexpr uint16_t ModifierVariants[] = {
    XCB_MOD_MASK_CONTROL, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_LOCK,
    XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_2, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

xcb_connection_t *connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Takes the root of the first screen; 0 means the server listed none, which registerKey() treats
// as failure.
xcb_window_t rootWindow(xcb_connection_t *conn)
{
    const xcb_setup_t *setup = xcb_get_setup(conn);
    const xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    return it.rem ? it.data->root : 0;
}

// Searches the whole keyboard mapping, since the keycode depends on the layout. Returns 0, which
// is no valid X keycode, when the request fails or no key carries a W.
xcb_keycode_t keycodeOfW(xcb_connection_t *conn)
{
    const xcb_setup_t *setup = xcb_get_setup(conn);
    const xcb_keycode_t first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t *reply = xcb_get_keyboard_mapping_reply(
        conn, xcb_get_keyboard_mapping(conn, first, count), nullptr);
    if (!reply)
        return 0;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int perCode = reply->keysyms_per_keycode;
    xcb_keycode_t found = 0;
    // The symbols lie in one flat array, perCode entries for each keycode. With first = 8 and
    // perCode = 7, keycode 25 has code 17 and owns entries 119 to 125.
    for (int code = 0; code < count && !found; ++code) {
        for (int i = 0; i < perCode; ++i) {
            const xcb_keysym_t sym = syms[code * perCode + i];
            if (sym == KeysymLowerW || sym == KeysymUpperW) {
                found = xcb_keycode_t(first + code);
                break;
            }
        }
    }
    std::free(reply);
    return found;
}

} // namespace bosskey_detail

BossKey::BossKey(QObject *parent)
    : QObject(parent)
{
}

BossKey::~BossKey()
{
    unregisterKey();
}

bool BossKey::registerKey()
{
    xcb_connection_t *conn = bosskey_detail::connection();
    // A second call while registered returns true without grabbing again; without an X11
    // connection the result is false.
    if (!conn || m_keycode)
        return m_keycode != 0;
    const xcb_window_t root = bosskey_detail::rootWindow(conn);
    const xcb_keycode_t keycode = bosskey_detail::keycodeOfW(conn);
    if (!root || !keycode)
        return false;
    // X matches a grab's modifiers exactly, so each lock-key combination needs a grab of its own.
    // The checked request waits for the server's answer, so a refusal is known here.
    for (const uint16_t modifiers : bosskey_detail::ModifierVariants) {
        xcb_generic_error_t *error = xcb_request_check(
            conn, xcb_grab_key_checked(conn, 1, root, modifiers, keycode, XCB_GRAB_MODE_ASYNC,
                                       XCB_GRAB_MODE_ASYNC));
        if (error) {
            // Another program holds Ctrl+W: give back what was taken and stay quiet.
            std::free(error);
            // Ungrabbing a combination that was not taken does no harm, so the loop need not know
            // where the grabbing stopped.
            for (const uint16_t taken : bosskey_detail::ModifierVariants)
                xcb_ungrab_key(conn, keycode, root, taken);
            xcb_flush(conn);
            return false;
        }
    }
    xcb_flush(conn);
    m_keycode = keycode;
    QCoreApplication::instance()->installNativeEventFilter(this);
    return true;
}

void BossKey::unregisterKey()
{
    if (!m_keycode)
        return;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    if (xcb_connection_t *conn = bosskey_detail::connection()) {
        const xcb_window_t root = bosskey_detail::rootWindow(conn);
        for (const uint16_t modifiers : bosskey_detail::ModifierVariants)
            xcb_ungrab_key(conn, xcb_keycode_t(m_keycode), root, modifiers);
        xcb_flush(conn);
    }
    m_keycode = 0;
}

bool BossKey::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t" || !m_keycode)
        return false;
    const auto *event = static_cast<xcb_generic_event_t *>(message);
    // The top bit of response_type marks events sent by another client and is masked off before
    // comparing.
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
        return false;
    const auto *press = static_cast<xcb_key_press_event_t *>(message);
    if (press->detail != m_keycode || !(press->state & XCB_MOD_MASK_CONTROL))
        return false;
    // Returning true afterwards keeps Qt from handling the key press as well.
    emit activated();
    return true;
}
