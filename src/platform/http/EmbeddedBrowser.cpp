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

QString FormSubmitScript(const QString &formName, const QString &inputName, const QString &value)
{
    QString arguments = QString::fromUtf8(
        QJsonDocument(QJsonArray{formName, inputName, value}).toJson(QJsonDocument::Compact));
    // Kept free of "<" and of the two line separators older script engines end a line at.
    arguments.replace(u'<', QStringLiteral("\\u003c"))
        .replace(QChar(0x2028), QStringLiteral("\\u2028"))
        .replace(QChar(0x2029), QStringLiteral("\\u2029"));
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
