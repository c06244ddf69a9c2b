/*
 * Keeps the one factory that makes embedded browsers and builds the two page scripts for clicking
 * a link and submitting a form. A program installs its factory first; until then
 * createEmbeddedBrowser() gives nullptr, which the caller must expect. Both script builders pass
 * their texts through scriptArguments() as the argument array of a function that runs at once, so
 * the script text itself stays fixed.
 */
#include "platform/http/EmbeddedBrowser.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace embeddedbrowser_detail {

EmbeddedBrowserFactory &factory()
{
    static EmbeddedBrowserFactory installed;
    return installed;
}

} // namespace embeddedbrowser_detail

void setEmbeddedBrowserFactory(EmbeddedBrowserFactory factory)
{
    embeddedbrowser_detail::factory() = std::move(factory);
}

std::unique_ptr<EmbeddedBrowser> createEmbeddedBrowser(QWidget *parent)
{
    const EmbeddedBrowserFactory &factory = embeddedbrowser_detail::factory();
    return factory ? factory(parent) : nullptr;
}

namespace embeddedbrowser_detail {

// A JSON array of the texts, safe inside a script element and for older script engines.
QString scriptArguments(const QJsonArray &values)
{
    QString arguments =
        QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact));
    // Kept free of "<" and of the two line separators older script engines end a line at.
    arguments.replace(u'<', QStringLiteral("\\u003c"))
        .replace(QChar(0x2028), QStringLiteral("\\u2028"))
        .replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return arguments;
}

} // namespace embeddedbrowser_detail

QString LinkClickScript(const QString &text)
{
    return QStringLiteral("(function (a) {"
                          " var links = document.links;"
                          " for (var i = 0; i < links.length; ++i) {"
                          "  if (links[i].innerText === a[0]) { links[i].click(); return; }"
                          " }"
                          "})(%1);")
        .arg(embeddedbrowser_detail::scriptArguments(QJsonArray{text}));
}

QString FormSubmitScript(const QString &formName, const QString &inputName, const QString &value)
{
    const QString arguments =
        embeddedbrowser_detail::scriptArguments(QJsonArray{formName, inputName, value});
    // Submits through the prototype because an input named "submit" would hide the form's own
    // method; this also passes over the page's submit handlers. Only INPUT elements are filled,
    // not selects or text areas. A form without a name counts as having the empty name.
    return QStringLiteral(
               "(function (a) {"
               " var formName = a[0].toLowerCase(), inputName = a[1].toLowerCase();"
               " var forms = document.forms;"
               " for (var i = 0; i < forms.length; ++i) {"
               "  var form = forms[i];"
               "  if (String(form.getAttribute('name') || '').toLowerCase() !== formName)"
               "   continue;"
               "  var elements = form.elements;"
               "  for (var j = 0; j < elements.length; ++j) {"
               "   var element = elements[j];"
               "   if (element.tagName === 'INPUT' &&"
               "       String(element.getAttribute('name') || '').toLowerCase() === inputName)"
               "    element.value = a[2];"
               "  }"
               "  HTMLFormElement.prototype.submit.call(form);"
               " }"
               "})(%1);")
        .arg(arguments);
}
