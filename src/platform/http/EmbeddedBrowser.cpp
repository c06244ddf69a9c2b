#include "platform/http/EmbeddedBrowser.h"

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
