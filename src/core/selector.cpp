/*
 * Routes every file and folder request through one replaceable service: the elegir helpers pack
 * their arguments into a PedidoSeleccion and pass it to the installed ServicioSelector. The
 * service starts as the windowless selector, which always answers empty. GrabadorSelector installs
 * itself when built and puts back the previous service when destroyed, so recorders nested in a
 * test must be destroyed in reverse order of creation. The file also turns dialog-style filters
 * into Qt's form and lists the mounted removable volumes.
 */
#include "core/selector.h"

#include <QDir>
#include <QStorageInfo>

namespace rvx {

namespace {
// Default service. setServicioSelector falls back to it on nullptr, so actual never becomes null.
SelectorSinVentanas sinVentanas;
ServicioSelector* actual = &sinVentanas;

QStringList pedir(TipoSeleccion tipo, const QString& titulo, const QString& filtro, const QString& inicio, int tema) {
    return actual->elegir(PedidoSeleccion{tipo, titulo, filtro, inicio, tema});
}

// Los escritorios montan lo que se enchufa bajo estas carpetas; lo demás es del sistema.
bool pareceExtraible(const QStorageInfo& v) {
    // A slash is added to the root so that a root equal to a prefix folder does not count. For
    // example, /media becomes "/media/", which has the same size as the prefix, while /media/usb
    // becomes "/media/usb/", which is longer and matches.
    static const QStringList raices = {QStringLiteral("/media/"), QStringLiteral("/run/media/"),
                                       QStringLiteral("/mnt/"), QStringLiteral("/Volumes/")};
    const QString raiz = v.rootPath() + QLatin1Char('/');
    for (const auto& r : raices)
        if (raiz.startsWith(r) && raiz.size() > r.size()) return true;
    return false;
}
}  // namespace

GrabadorSelector::GrabadorSelector() : anterior_(servicioSelector()) { setServicioSelector(this); }
GrabadorSelector::~GrabadorSelector() { setServicioSelector(anterior_); }

QStringList GrabadorSelector::elegir(const PedidoSeleccion& pedido) {
    pedidos << pedido;
    // The request is recorded even when nothing is queued; with an empty queue the empty list
    // reads as a cancel.
    if (elecciones_.empty()) return {};
    const QStringList r = elecciones_.front();
    elecciones_.pop_front();
    return r;
}

QStringList GrabadorSelector::titulos() const {
    QStringList r;
    for (const auto& p : pedidos) r << p.titulo;
    return r;
}

ServicioSelector* servicioSelector() { return actual; }
void setServicioSelector(ServicioSelector* s) { actual = s ? s : &sinVentanas; }

QString elegirArchivoAbrir(const QString& titulo, const QString& filtro, const QString& inicio, int temaAyuda) {
    // value(0) gives an empty string for an empty list, so a cancel becomes an empty path.
    return pedir(TipoSeleccion::AbrirArchivo, titulo, filtro, inicio, temaAyuda).value(0);
}
QStringList elegirArchivosAbrir(const QString& titulo, const QString& filtro, const QString& inicio, int temaAyuda) {
    return pedir(TipoSeleccion::AbrirArchivos, titulo, filtro, inicio, temaAyuda);
}
QString elegirArchivoGuardar(const QString& titulo, const QString& filtro, const QString& inicio, int temaAyuda) {
    return pedir(TipoSeleccion::GuardarArchivo, titulo, filtro, inicio, temaAyuda).value(0);
}
QString elegirCarpeta(const QString& titulo, const QString& inicio, int temaAyuda) {
    return pedir(TipoSeleccion::Carpeta, titulo, QString(), inicio, temaAyuda).value(0);
}

FiltrosSelector filtrosSelector(const QString& filtro) {
    FiltrosSelector r;
    if (filtro.trimmed().isEmpty()) return r;
    // Without '|' the text is taken as already in Qt's form and only split on ";;", dropping empty
    // pieces.
    if (!filtro.contains(QLatin1Char('|'))) {
        r.filtros = filtro.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
        return r;
    }
    const QStringList partes = filtro.split(QLatin1Char('|'));
    // Walks description/pattern pairs, so a trailing description with no patterns is ignored. For
    // example, "Textos|*.txt; *.csv" gives "Textos (*.txt *.csv)".
    for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
        QStringList patrones = partes[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (auto& p : patrones) p = p.trimmed();
        r.filtros << QStringLiteral("%1 (%2)").arg(partes[i], patrones.join(QLatin1Char(' ')));
    }
    r.ocultarPatrones = true;
    return r;
}

QStringList mediosExtraibles() {
    QStringList r;
    for (const auto& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady() && pareceExtraible(v)) r << QDir::cleanPath(v.rootPath());
    r.sort();
    return r;
}

}  // namespace rvx
