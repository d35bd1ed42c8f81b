// Plantillas de los informes: la entrada es el texto de un .rpt. Una plantilla que se lee entera
// pasa además sus patrones por los formatos de los campos y sus fórmulas por la lectura de fórmulas.
#include <QDir>
#include <QLocale>
#include <QVariant>
#include <cmath>

#include "apoyo.h"
#include "common/importes.h"
#include "common/informes.h"
#include "common/plantilla.h"

using namespace rvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    fuzz::iniciar();
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(datos), qsizetype(largo));
    Plantilla p;
    try {
        // The path only names a file in the temporary folder; the template itself comes from
        // texto.
        p = interpretarPlantilla(texto, QDir(fuzz::carpeta()).filePath(QStringLiteral("fuzz.rpt")));
    } catch (const ErrorPlantilla& e) {
        // Only these two error numbers are accepted; any other number or exception type ends the
        // run.
        fuzz::exigir(e.numero() == errinf::PlantillaInvalida || e.numero() == errinf::PlantillaNoEncontrada,
                     "una plantilla mala con otro número de error");
        return 0;
    }
    // A template that reads must leave a writable area with positive width and height.
    fuzz::exigir(p.areaUtil().width() > 0 && p.areaUtil().height() > 0, "una plantilla sin lugar para escribir");
    p.diseno();
    for (const Formula& f : p.formulas) {
        QString nombre, valor, motivo;
        // Each formula is read twice, once rebuilt as name='value' and once as its bare value.
        interpretarFormula(f.nombre + QStringLiteral("='") + f.valor + u'\'', &nombre, &valor, &motivo);
        interpretarFormula(f.valor, &nombre, &valor, &motivo);
    }
    for (const Banda& b : p.bandas) {
        fuzz::exigir(std::isfinite(b.alto) && b.alto > 0, "una banda sin alto");
        for (const Elemento& e : b.elementos) {
            // Lo que el motor usa para medir y dibujar llega siempre como número y dentro de sus límites.
            fuzz::exigir(std::isfinite(e.caja.x()) && std::isfinite(e.caja.y()) && std::isfinite(e.caja.width()) &&
                             std::isfinite(e.caja.height()) && std::isfinite(e.grosor) && std::isfinite(e.modulo) &&
                             std::isfinite(e.radio),
                         "una medida que no es un número");
            fuzz::exigir(std::isfinite(e.estilo.tam) && std::isfinite(e.estilo.borde) && std::isfinite(e.estilo.margen) &&
                             e.estilo.lineas >= 1 && e.estilo.lineas <= 50,
                         "un estilo de texto fuera de sus límites");
            // An empty locale or "usuario" uses the default QLocale.
            const QLocale l = e.locale.isEmpty() || e.locale == QLatin1String("usuario") ? QLocale() : QLocale(e.locale);
            switch (e.formato) {
            case TipoFormato::Numero:
                // A large negative amount with decimals and a half-cent value exercise grouping
                // and rounding in the pattern.
                formatearNumero(-1234567.891, e.patron, l);
                formatearNumero(0.005, e.patron, l);
                break;
            case TipoFormato::Fecha: formatearFecha(QStringLiteral("2026-03-15"), e.patron); break;
            case TipoFormato::Mascara:
                // The mask is tried on an 11-digit number and on a short text with a hyphen.
                aplicarMascara(qint64(20123456786), e.patron);
                aplicarMascara(QStringLiteral("12-3"), e.patron);
                break;
            case TipoFormato::Valores:
                textoDeValores(1, e.patron);
                textoDeValores(QStringLiteral("R"), e.patron);
                break;
            // Plain text has no pattern to check.
            case TipoFormato::Texto: break;
            }
        }
    }
    return 0;
}
