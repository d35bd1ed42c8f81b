/*
 * Provides the help viewer: a single window, created on first use and held by a QPointer, that
 * shows HTML pages from the help folder, where topic number N maps to tema-N.html. The index page
 * is never read as-is by the browser: each time it loads, the topic files present in the folder
 * are listed into it. Dialogs receive a topic through a dynamic property plus an F1 shortcut and,
 * optionally, a help button. temaAyuda finds the topic by walking up to the enclosing window, and
 * abrirAyudaDe opens that page, falls back to the index, or warns when neither exists.
 */
#include "core/ventanas/ayuda.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "core/configuracion.h"
#include "core/mensajes.h"

namespace rvx {

const char* const kPropiedadTemaAyuda = "temaAyuda";

namespace {
const QString kIndice = QStringLiteral("indice.html");
const QString kMarcaTemas = QStringLiteral("<!-- temas -->");

QString leerTexto(const QString& archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// Only & and " are escaped, which is enough for a value inside a double-quoted href; & goes first
// so the entities added for quotes are not escaped again, e.g. a"b&c becomes a&quot;b&amp;c.
QString escaparAtributo(QString s) { return s.replace(QLatin1Char('&'), QLatin1String("&amp;")).replace(QLatin1Char('"'), QLatin1String("&quot;")); }

// El índice se arma cada vez que se pide, así las páginas agregadas después aparecen sin tocarlo.
class NavegadorAyuda : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    // Any local HTML load whose file name is indice.html, in any letter case, returns the
    // generated index instead of the file's bytes; every other page and image goes through the
    // normal loading, which resolves against the search paths.
    QVariant loadResource(int tipo, const QUrl& nombre) override {
        if (tipo == QTextDocument::HtmlResource && nombre.isLocalFile()) {
            const QFileInfo fi(nombre.toLocalFile());
            if (fi.fileName().compare(kIndice, Qt::CaseInsensitive) == 0) return htmlIndiceAyuda(fi.absolutePath());
        }
        return QTextBrowser::loadResource(tipo, nombre);
    }
};

class VentanaAyuda : public QWidget {
public:
    VentanaAyuda() {
        setObjectName(QStringLiteral("frmAyuda"));
        setWindowTitle(QStringLiteral("Ayuda de RVX-Varno"));
        // Abierta no debe impedir que el programa termine al cerrar la ventana principal.
        setAttribute(Qt::WA_QuitOnClose, false);

        navegador_ = new NavegadorAyuda(this);
        navegador_->setObjectName(QStringLiteral("txtAyuda"));
        // Links to external sources are handed to the desktop's opener, while relative links such
        // as the index's tema-N.html keep navigating inside the browser.
        navegador_->setOpenExternalLinks(true);

        auto* temas = boton(QStringLiteral("cmdTemas"), QStringLiteral("&Temas"));
        auto* atras = boton(QStringLiteral("cmdAtras"), QStringLiteral("&Atrás"));
        auto* adelante = boton(QStringLiteral("cmdAdelante"), QStringLiteral("A&delante"));
        auto* cerrar = boton(QStringLiteral("cmdCerrar"), QStringLiteral("&Cerrar"));
        // Both buttons start disabled and from then on follow the browser's backwardAvailable and
        // forwardAvailable signals.
        atras->setEnabled(false);
        adelante->setEnabled(false);
        // Temas always goes to the index of the help folder, whatever folder the current page came
        // from.
        connect(temas, &QPushButton::clicked, this, [this] { ir(QDir(carpetaAyuda()).filePath(kIndice)); });
        connect(atras, &QPushButton::clicked, navegador_, &QTextBrowser::backward);
        connect(adelante, &QPushButton::clicked, navegador_, &QTextBrowser::forward);
        connect(navegador_, &QTextBrowser::backwardAvailable, atras, &QWidget::setEnabled);
        connect(navegador_, &QTextBrowser::forwardAvailable, adelante, &QWidget::setEnabled);
        connect(cerrar, &QPushButton::clicked, this, &QWidget::close);
        // The shortcut belongs to this window, so Escape closes the help only while it has focus,
        // the same as Cerrar.
        connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);

        auto* fila = new QHBoxLayout;
        fila->addWidget(temas);
        fila->addWidget(atras);
        fila->addWidget(adelante);
        fila->addStretch();
        fila->addWidget(cerrar);
        auto* caja = new QVBoxLayout(this);
        caja->addLayout(fila);
        caja->addWidget(navegador_);
        resize(680, 560);
    }

    void ir(const QString& archivo) {
        // Relative references in the page, such as images or other topic links, resolve against
        // the page's own folder.
        navegador_->setSearchPaths({QFileInfo(archivo).absolutePath()});
        const QUrl url = QUrl::fromLocalFile(archivo);
        // Volver a pedir la misma página la recarga: el índice puede haber cambiado.
        if (navegador_->source() == url)
            navegador_->reload();
        else
            navegador_->setSource(url, QTextDocument::HtmlResource);
        mostrarEncima();
    }

private:
    QPushButton* boton(const QString& nombre, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nombre);
        b->setAutoDefault(false);
        return b;
    }

    void mostrarEncima() {
        if (!isVisible()) {
            // Centred on the primary screen only when not yet visible; an open window keeps its
            // position. With available area 1920×1040 at the origin and the 680×560 size, the
            // centres (959,519) and (339,279) put the top-left corner at (620,240).
            if (const QScreen* pantalla = QGuiApplication::primaryScreen())
                move(pantalla->availableGeometry().center() - rect().center());
        }
        show();
        // Un diálogo modal bloquea toda otra ventana salvo las que dependen de él: la ayuda pasa a
        // depender del diálogo que la pidió, así se puede leer y navegar sin cerrarlo.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this && windowHandle())
            windowHandle()->setTransientParent(modal->window()->windowHandle());
        raise();
        activateWindow();
    }

    QTextBrowser* navegador_;
};

// If the window is destroyed the pointer turns null, and the next request builds a new one.
QPointer<VentanaAyuda> ventana;

VentanaAyuda* ventanaCreada() {
    if (!ventana) {
        ventana = new VentanaAyuda;
        // The window has no parent, so it is deleted when the application is about to quit; with
        // no application instance nothing is connected.
        if (qApp) QObject::connect(qApp, &QCoreApplication::aboutToQuit, ventana.data(), &QObject::deleteLater);
    }
    return ventana;
}
}  // namespace

QString carpetaAyuda() { return rutaAplicacion() + QStringLiteral("/help"); }
QString paginaTema(int tema) { return carpetaAyuda() + QStringLiteral("/tema-%1.html").arg(tema); }

QList<TemaAyuda> temasAyuda(const QString& carpeta) {
    // Built once. The file must be exactly tema-<digits>.html; the wildcard below also lets
    // through names like tema-a.html, which this pattern rejects.
    static const QRegularExpression nombre(QStringLiteral("^tema-(\\d+)\\.html$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression titulo(QStringLiteral("<title>\\s*(.*?)\\s*</title>"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    QList<TemaAyuda> r;
    const QDir dir(carpeta);
    for (const QString& archivo : dir.entryList({QStringLiteral("tema-*.html")}, QDir::Files)) {
        const auto m = nombre.match(archivo);
        if (!m.hasMatch()) continue;
        TemaAyuda t;
        // Leading zeros vanish (tema-007 gives 7), and a digit run too large for int yields 0.
        t.numero = m.captured(1).toInt();
        t.archivo = archivo;
        // The shortest match takes the first <title>, and its inner whitespace is collapsed; an
        // unreadable file or a missing title gives an empty string, replaced by "Tema N".
        t.titulo = titulo.match(leerTexto(dir.filePath(archivo))).captured(1).simplified();
        if (t.titulo.isEmpty()) t.titulo = QStringLiteral("Tema %1").arg(t.numero);
        r << t;
    }
    // Numeric order puts tema-10 after tema-2, unlike an alphabetical listing; files with the same
    // number, such as tema-1 and tema-01, may come out in either order.
    std::sort(r.begin(), r.end(), [](const TemaAyuda& a, const TemaAyuda& b) { return a.numero < b.numero; });
    return r;
}

QString htmlIndiceAyuda(const QString& carpeta) {
    QString html = leerTexto(QDir(carpeta).filePath(kIndice));
    QString lista = QStringLiteral("<ul class=\"temas\">\n");
    for (const auto& t : temasAyuda(carpeta))
        lista += QStringLiteral("<li><a href=\"%1\">%2</a></li>\n").arg(escaparAtributo(t.archivo), t.titulo);
    lista += QStringLiteral("</ul>");
    // Placement order: every marker is replaced; failing that, the list goes before the last
    // </body> in any letter case; failing that, it is appended at the end.
    if (html.contains(kMarcaTemas))
        html.replace(kMarcaTemas, lista);
    else if (const int fin = html.lastIndexOf(QLatin1String("</body>"), -1, Qt::CaseInsensitive); fin >= 0)
        html.insert(fin, lista);
    else
        html += lista;
    return html;
}

bool mostrarAyuda(int tema) {
    const QString pagina = paginaTema(tema);
    // A topic of 0 or less, or a missing page, falls back to the index; for example topic 3 opens
    // help/tema-3.html.
    if (tema > 0 && QFileInfo::exists(pagina)) {
        ventanaCreada()->ir(pagina);
        return true;
    }
    return mostrarIndiceAyuda();
}

bool mostrarIndiceAyuda() {
    const QString indice = QDir(carpetaAyuda()).filePath(kIndice);
    // Returns false without creating the window.
    if (!QFileInfo::exists(indice)) return false;
    ventanaCreada()->ir(indice);
    return true;
}

int temaAyuda(const QWidget* widget) {
    // The search stops at the first window, so a dialog without a topic does not inherit one from
    // the window under it; a topic explicitly set to 0 also gives 0.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property(kPropiedadTemaAyuda);
        if (v.isValid()) return v.toInt();
        if (w->isWindow()) break;
    }
    return 0;
}

void abrirAyudaDe(const QWidget* widget) {
    if (!mostrarAyuda(temaAyuda(widget))) mostrarMensaje(QStringLiteral("Imposible mostrar los contenidos de la Ayuda"));
}

void asignarTemaAyuda(QWidget* dialogo, int tema, bool conBoton) {
    dialogo->setProperty(kPropiedadTemaAyuda, tema);
    const QString kAtajo = QStringLiteral("atajoAyuda");
    // The F1 shortcut is created once, found again by object name among direct children; later
    // calls only change the property, and since the topic is read when F1 is pressed, the last
    // value wins.
    if (!dialogo->findChild<QShortcut*>(kAtajo, Qt::FindDirectChildrenOnly)) {
        auto* atajo = new QShortcut(QKeySequence(Qt::Key_F1), dialogo);
        atajo->setObjectName(kAtajo);
        atajo->setContext(Qt::WindowShortcut);
        QObject::connect(atajo, &QShortcut::activated, dialogo, [dialogo] { abrirAyudaDe(dialogo); });
    }
    if (!conBoton) return;
    auto* boton = dialogo->findChild<QAbstractButton*>(QStringLiteral("cmdAyuda"));
    // The mark on the button keeps repeated calls from connecting clicked again, which would open
    // the help once per connection; findChild takes the first descendant named cmdAyuda.
    const char* conectado = "rvxAyudaConectada";
    if (boton && !boton->property(conectado).toBool()) {
        boton->setProperty(conectado, true);
        QObject::connect(boton, &QAbstractButton::clicked, dialogo, [dialogo] { abrirAyudaDe(dialogo); });
    }
}

// Null until the window is first created, and again after it is destroyed.
QWidget* ventanaAyuda() { return ventana.data(); }

}  // namespace rvx
