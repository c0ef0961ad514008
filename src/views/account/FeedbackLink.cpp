#include "views/account/FeedbackLink.h"

#include "platform/Opener.h"

namespace vesk {

FeedbackLink::FeedbackLink(QUrl mail, Opener& opener, QObject* parent)
    : QObject(parent)
    , m_mail(std::move(mail))
    , m_opener(opener)
{
}

FeedbackLink* FeedbackLink::make(const std::optional<QUrl>& mail, Opener& opener, QObject* parent)
{
    if (!mail || mail->scheme() != QLatin1String("mailto"))
        return nullptr;
    return new FeedbackLink(*mail, opener, parent);
}

void FeedbackLink::open() { m_opener.openUrl(m_mail); }

} // namespace vesk
