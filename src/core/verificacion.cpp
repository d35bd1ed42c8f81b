#include "core/verificacion.h"

#include <QStringList>
#include <QThread>

#include "core/basedatos.h"

namespace rvx {

namespace {
constexpr int kIntentos = 5;
}

QString danosDeLaBase(const QString& archivo, const QString& conexion) {
    for (int intento = 0; intento < kIntentos; ++intento) {
        try {
            auto bd = BaseDatos::abrir(archivo, false, conexion);
            QStringList renglones;
            for (const auto& f : bd->filas(QStringLiteral("PRAGMA quick_check"))) renglones << f.value(0).toString();
            bd->cerrar();
            if (renglones == QStringList{QStringLiteral("ok")}) return {};
            return renglones.join(QLatin1Char('\n'));
        } catch (const ErrorBD& e) {
            if (e.numero() == errbd::BaseDanada) return e.descripcion();
            // Otro proceso escribe (o tiene la base en exclusiva): se vuelve a mirar más tarde; si no se
            // puede, no se dice nada, porque nada se sabe.
            if (e.numero() != errbd::TablaBloqueada && e.numero() != errbd::RegistroBloqueado && e.numero() != errbd::ArchivoEnUso) return {};
        }
        QThread::sleep(2);
    }
    return {};
}

}  // namespace rvx
