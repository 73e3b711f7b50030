#include "converter/app/HtmlCtrl.h"

#include "converter/service/PictureFetch.h"
#include "platform/ui/Dialog.h"

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <utility>

namespace {

constexpr int kCheckBoxSize = 13;

QImage checkBoxPicture(bool checked)
{
    QImage box(kCheckBoxSize, kCheckBoxSize, QImage::Format_RGB32);
    box.fill(Qt::white);
    QPainter painter(&box);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.drawRect(0, 0, kCheckBoxSize - 1, kCheckBoxSize - 1);
    if (checked) {
        painter.setPen(QPen(Qt::black, 2));
        painter.drawPolyline(QPolygon({QPoint(3, 6), QPoint(5, 9), QPoint(10, 3)}));
    }
    return box;
}

bool hasScheme(const QString& address, QLatin1String scheme)
{
    return address.startsWith(scheme, Qt::CaseInsensitive);
}

}  // namespace

CHtmlCtrl::CHtmlCtrl(QWidget* parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { OnBeforeNavigate2(url.toString()); });
}

bool CHtmlCtrl::ReplaceStaticControl(unsigned id, CDialog* parent)
{
    return parent && parent->ReplaceDlgItem(id, this);
}

int CHtmlCtrl::WriteHtml(const QString& html)
{
    // A page written anew, a list or an error page alike, starts with no box checked: the items
    // checked on the page before are no command's business any more.
    ClearCheckedItems();
    m_pendingPictures.clear();
    setHtml(html);
    return 0;
}

void CHtmlCtrl::Navigate2(const QString& address)
{
    if (address.compare(QLatin1String("about:blank"), Qt::CaseInsensitive) == 0) {
        WriteHtml(QString());
        return;
    }
    // Only a picture of the service: no page, no local file.
    const QUrl url(address);
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) {
        WriteHtml(QString());
        return;
    }
    WriteHtml(QStringLiteral("<img src=\"%1\">").arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped()));
}

void CHtmlCtrl::ClearCheckedItems()
{
    // The document keeps the pictures of boxes clicked so far, also across pages: a box that
    // was checked is drawn unchecked again, or the next page would show it ticked.
    for (const QString& item : std::exchange(m_checkedItems, {}))
        redrawCheckBox(item);
}

void CHtmlCtrl::OnBeforeNavigate2(const QString& address)
{
    if (hasScheme(address, QLatin1String("app:")))
        OnAppLink(address.mid(4));
    else if (hasScheme(address, QLatin1String("chb:")))
        OnCheckLink(address.mid(4));
    else if (hasScheme(address, QLatin1String("notify:")))
        OnNotifyLink(address.mid(7));
    else if (const QUrl url(address); url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        QDesktopServices::openUrl(url);
}

void CHtmlCtrl::OnAppLink(const QString& name)
{
    for (const HtmlCommandEntry& entry : m_pCommandTable)
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
            QMetaObject::invokeMethod(this, [this, id = entry.id] { emit command(id); }, Qt::QueuedConnection);
}

void CHtmlCtrl::OnCheckLink(const QString& value)
{
    if (!m_checkedItems.removeOne(value))
        m_checkedItems.append(value);
    redrawCheckBox(value);
    QMetaObject::invokeMethod(this, [this] { emit checkChanged(); }, Qt::QueuedConnection);
}

void CHtmlCtrl::OnNotifyLink(const QString& text)
{
    m_strNotifyText = text;
    QMetaObject::invokeMethod(this, [this] { emit notified(); }, Qt::QueuedConnection);
}

void CHtmlCtrl::redrawCheckBox(const QString& item)
{
    const QUrl name(CheckBoxName(item));
    document()->addResource(QTextDocument::ImageResource, name, checkBoxPicture(m_checkedItems.contains(item)));
    document()->markContentsDirty(0, document()->characterCount());
    viewport()->update();
}

QVariant CHtmlCtrl::loadResource(int type, const QUrl& name)
{
    if (type != QTextDocument::ImageResource)
        return {};
    const QString address = name.toString();
    if (hasScheme(address, QLatin1String("check:")))
        return checkBoxPicture(m_checkedItems.contains(address.mid(6)));
    if (name.scheme() != QLatin1String("http") && name.scheme() != QLatin1String("https"))
        return {};
    // Fetched after the layout that asked for it, which must not wait on the network; the
    // picture (or a blank one) then stands in the document and the page is laid out again.
    if (!m_pendingPictures.contains(address)) {
        m_pendingPictures.insert(address);
        QMetaObject::invokeMethod(this, [this, name] { showPicture(name); }, Qt::QueuedConnection);
    }
    return {};
}

void CHtmlCtrl::showPicture(const QUrl& name)
{
    QImage picture = FetchServicePicture(name);
    if (picture.isNull()) {
        picture = QImage(1, 1, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
    }
    document()->addResource(QTextDocument::ImageResource, name, picture);
    document()->markContentsDirty(0, document()->characterCount());
    viewport()->update();
}

void CHtmlCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_bSwallowRightClick)
        event->accept();
    else
        QTextBrowser::contextMenuEvent(event);
}
