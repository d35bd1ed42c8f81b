#include "core/selector.h"

#include <QDir>
#include <QStorageInfo>

namespace rvx {

namespace {
SelectorSinVentanas sinVentanas;
ServicioSelector* actual = &sinVentanas;

QString pedir(TipoSeleccion tipo, const QString& titulo, const QString& filtro, const QString& inicio) {
    return actual->elegir(PedidoSeleccion{tipo, titulo, filtro, inicio});
}

// Los escritorios montan lo que se enchufa bajo estas carpetas; lo demás es del sistema.
bool pareceExtraible(const QStorageInfo& v) {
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

QString GrabadorSelector::elegir(const PedidoSeleccion& pedido) {
    pedidos << pedido;
    if (rutas_.empty()) return {};
    const QString r = rutas_.front();
    rutas_.pop_front();
    return r;
}

QStringList GrabadorSelector::titulos() const {
    QStringList r;
    for (const auto& p : pedidos) r << p.titulo;
    return r;
}

ServicioSelector* servicioSelector() { return actual; }
void setServicioSelector(ServicioSelector* s) { actual = s ? s : &sinVentanas; }

QString elegirArchivoAbrir(const QString& titulo, const QString& filtro, const QString& inicio) {
    return pedir(TipoSeleccion::AbrirArchivo, titulo, filtro, inicio);
}
QString elegirArchivoGuardar(const QString& titulo, const QString& filtro, const QString& inicio) {
    return pedir(TipoSeleccion::GuardarArchivo, titulo, filtro, inicio);
}
QString elegirCarpeta(const QString& titulo, const QString& inicio) {
    return pedir(TipoSeleccion::Carpeta, titulo, QString(), inicio);
}

QStringList mediosExtraibles() {
    QStringList r;
    for (const auto& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady() && pareceExtraible(v)) r << QDir::cleanPath(v.rootPath());
    r.sort();
    return r;
}

}  // namespace rvx
