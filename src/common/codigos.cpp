#include "common/codigos.h"

#include <QBuffer>
#include <array>
#include <cmath>
#include <exception>

#include <zint.h>

#include "common/errores.h"
#include "common/importes.h"
#include "core/basedatos.h"
#include "core/errorbd.h"
#include "core/mensajes.h"

namespace rvx {

namespace {

// ------------------------------------------------------------------------------- Code 128

constexpr int kInicioC = 105;
constexpr int kParada = 106;
constexpr QChar kCaracterInicio = u'}';
constexpr QChar kCaracterParada = u'~';

// Anchos barra/espacio de cada valor de Code 128 (tabla normalizada); la parada lleva su barra final.
constexpr std::array<const char*, 107> kPatrones = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

// Cada patrón ocupa 11 módulos (la parada 13) y sus barras suman un número par: un error de tipeo
// en la tabla no compila.
constexpr bool patronesCorrectos() {
    for (std::size_t v = 0; v < kPatrones.size(); ++v) {
        int total = 0, barras = 0, elementos = 0;
        for (const char* p = kPatrones[v]; *p; ++p, ++elementos) {
            total += *p - '0';
            if (elementos % 2 == 0) barras += *p - '0';
        }
        const bool parada = v == kParada;
        if (total != (parada ? 13 : 11) || elementos != (parada ? 7 : 6) || barras % 2 != 0) return false;
    }
    return true;
}
static_assert(patronesCorrectos(), "tabla de patrones de Code 128 mal copiada");

// Carácter de la fuente (página 1252) que dibuja el valor v.
QChar caracterDeValor(int v) {
    const int desplazamiento = v < 90 ? 33 : (v < 100 ? 71 : 76);
    return QChar(v + desplazamiento);  // 33–122 y 161–178: iguales en la página 1252 y en Unicode
}

// Valor que dibuja un carácter de la fuente, o -1.
int valorDeCaracter(QChar c) {
    const int u = c.unicode();
    if (u >= 33 && u <= 122) return u - 33;
    if (u >= 161 && u <= 170) return u - 71;
    if (u >= 176 && u <= 178) return u - 76;
    return -1;
}

bool soloDigitos(const QString& s) {
    if (s.isEmpty()) return false;
    for (const QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Valores del texto entre inicio y parada, o vacío si algún carácter no es de la fuente.
QList<int> valoresDe(const QString& medio) {
    QList<int> r;
    r.reserve(medio.size());
    for (const QChar c : medio) {
        const int v = valorDeCaracter(c);
        if (v < 0) return {};
        r << v;
    }
    return r;
}

// El último valor es el de control: 105 + suma de posición × valor, módulo 103.
bool controlCorrecto(const QList<int>& valores) {
    int suma = kInicioC;
    for (int i = 0; i + 1 < valores.size(); ++i) suma += (i + 1) * valores[i];
    return suma % 103 == valores.last();
}

// ------------------------------------------------------------------------------- PDF417

// Caracteres de 0x80 a 0x9F de la página 1252 (0 donde no hay ninguno); el resto coincide con Latin-1.
constexpr std::array<char16_t, 32> kAnsi80a9F = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Último texto que aceptó el codificador (en bytes 1252) y último rechazo: la imagen se hace
// siempre del texto codificado antes, como lo piden quienes imprimen.
QByteArray ultimoTexto;
int ultimoError = 0;
QString ultimaDescripcion;

struct SimboloZint {
    zint_symbol* s = ZBarcode_Create();
    ~SimboloZint() {
        if (s) ZBarcode_Delete(s);
    }
    SimboloZint() = default;
    SimboloZint(const SimboloZint&) = delete;
    SimboloZint& operator=(const SimboloZint&) = delete;
};

void configurar(zint_symbol* s) {
    s->symbology = BARCODE_PDF417;
    s->input_mode = DATA_MODE | HEIGHTPERROW_MODE;  // los bytes pasan tal cual; alto por fila
    s->height = 3.0f;
    s->option_2 = kColumnasPDF417;
    s->whitespace_width = 2;
    s->whitespace_height = 2;
    s->scale = kPixelesPorModuloPDF417 / 2.0f;  // zint dibuja 2 píxeles por módulo con escala 1
}

// Codifica (y dibuja si "imagen" no es nulo). Devuelve el resultado de zint; las advertencias no son
// rechazos.
int codificar(const QByteArray& bytes, QImage* imagen) {
    SimboloZint z;
    if (!z.s) {
        ultimaDescripcion = QStringLiteral("No hay memoria para el codificador PDF417.");
        return ZINT_ERROR_MEMORY;
    }
    configurar(z.s);
    const auto* datos = reinterpret_cast<const unsigned char*>(bytes.constData());
    const int r = imagen ? ZBarcode_Encode_and_Buffer(z.s, datos, int(bytes.size()), 0)
                         : ZBarcode_Encode(z.s, datos, int(bytes.size()));
    if (r >= ZINT_ERROR) {
        ultimaDescripcion = QString::fromLatin1(z.s->errtxt);
        return r;
    }
    if (imagen) {
        // El mapa de zint es RGB empaquetado y se libera con el símbolo: se copia antes.
        const int ancho = z.s->bitmap_width, alto = z.s->bitmap_height;
        *imagen = QImage(z.s->bitmap, ancho, alto, ancho * 3, QImage::Format_RGB888).copy();
        const int puntosPorMetro =
            int(std::lround(kModulosPorPulgadaPDF417 * kPixelesPorModuloPDF417 / 0.0254));
        imagen->setDotsPerMeterX(puntosPorMetro);
        imagen->setDotsPerMeterY(puntosPorMetro);
        imagen->setText(QString::fromLatin1(kClaveTextoPDF417), QString::fromLatin1(bytes));
    }
    return r;
}

}  // namespace

// ----------------------------------------------------------------------------------- Code 128

QString DuplicarApostrofes(const QString& texto) {
    QString r = texto;
    r.replace(QLatin1Char('\''), QLatin1String("''"));
    return r;
}

QString TextoCode128(const QString& digitos) {
    QString d = digitos;
    if (d.size() % 2 != 0) d += QLatin1Char('0');
    if (!soloDigitos(d)) return {};
    QString r(kCaracterInicio);
    int suma = kInicioC;
    for (int i = 0; i < d.size() / 2; ++i) {
        const int v = (d[2 * i].unicode() - '0') * 10 + (d[2 * i + 1].unicode() - '0');
        suma += (i + 1) * v;
        r += caracterDeValor(v);
    }
    r += caracterDeValor(suma % 103);
    r += kCaracterParada;
    return r;
}

QString CodigoBarras128(const QString& digitos) { return DuplicarApostrofes(TextoCode128(digitos)); }

QString LiteralCode128(const QString& digitos) { return BaseDatos::literal(TextoCode128(digitos)); }

QList<int> ValoresCode128(const QString& textoFuente) {
    if (textoFuente.size() < 3 || textoFuente.front() != kCaracterInicio || textoFuente.back() != kCaracterParada)
        return {};
    QList<int> valores = valoresDe(textoFuente.mid(1, textoFuente.size() - 2));
    if (valores.size() < 2 || !controlCorrecto(valores)) return {};  // al menos un par y el control
    valores.prepend(kInicioC);
    valores.append(kParada);
    return valores;
}

QList<int> ModulosCode128(const QString& textoFuente) {
    QList<int> anchos;
    for (const int v : ValoresCode128(textoFuente))
        for (const char* p = kPatrones[std::size_t(v)]; *p; ++p) anchos << (*p - '0');
    return anchos;
}

// ----------------------------------------------------------------------------------- PDF417

QByteArray TextoAnsi(const QString& texto) {
    QByteArray r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        char b = '?';
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            b = char(u);
        } else {
            for (std::size_t i = 0; i < kAnsi80a9F.size(); ++i)
                if (kAnsi80a9F[i] == u) b = char(0x80 + i);
        }
        r += b;
    }
    return r;
}

QString DesdeAnsi(const QByteArray& bytes) {
    QString r;
    r.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        if (u < 0x80 || u > 0x9F) r += QChar(char16_t(u));
        else r += kAnsi80a9F[u - 0x80] ? QChar(kAnsi80a9F[u - 0x80]) : QChar(0xFFFD);
    }
    return r;
}

bool CodificarPDF417(const QString& texto) {
    const QByteArray bytes = TextoAnsi(texto);
    ultimoError = codificar(bytes, nullptr);
    if (ultimoError >= ZINT_ERROR) {
        ultimoTexto.clear();
        return false;
    }
    ultimoError = 0;
    ultimaDescripcion.clear();
    ultimoTexto = bytes;
    return true;
}

int ultimoErrorPDF417() { return ultimoError; }
QString ultimaDescripcionPDF417() { return ultimaDescripcion; }

QImage ImagenPDF417(const QString& texto) {
    QImage imagen;
    if (codificar(TextoAnsi(texto), &imagen) >= ZINT_ERROR) return {};
    return imagen;
}

void GuardarImagenPDF(BaseDatos& bd, const QString& cuit) {
    if (ultimoTexto.isEmpty()) {
        // El rechazo que dejó sin texto, si lo hubo: es lo que el usuario puede corregir.
        if (ultimoError != 0) throw ErrorPDF417(ultimoError, ultimaDescripcion);
        throw ErrorPDF417(kErrorSinTextoPDF417, QStringLiteral("No hay texto codificado para la imagen PDF417."));
    }
    QImage imagen;
    if (const int r = codificar(ultimoTexto, &imagen); r >= ZINT_ERROR) throw ErrorPDF417(r, ultimaDescripcion);

    const std::optional<Cuit> numero = Cuit::deTexto(cuit);
    if (!numero || cuit.trimmed().isEmpty()) throw ErrorBD(13, QStringLiteral("No coinciden los tipos."));

    QByteArray png;
    QBuffer salida(&png);
    salida.open(QIODevice::WriteOnly);
    if (!imagen.save(&salida, "PNG"))
        throw ErrorBD(errbd::Reservado, QStringLiteral("No se pudo guardar la imagen del código PDF417."));

    Transaccion t(bd);
    if (!bd.existeTabla(QStringLiteral("PDF")))
        bd.ejecutar(QStringLiteral("CREATE TABLE PDF (nCuit DOUBLE CONSTRAINT PK PRIMARY KEY, PDFCode LONGBINARY)"));
    const QVariant primera = bd.escalar(QStringLiteral("SELECT MIN(rowid) FROM PDF"));
    const QVariantList valores{numero->columna(), png};
    if (primera.isNull()) {
        bd.ejecutar(QStringLiteral("INSERT INTO PDF (nCuit, PDFCode) VALUES (?, ?)"), valores);
    } else {
        // Una sola fila: otra que hubiera quedado chocaría con la CUIT nueva.
        bd.ejecutar(QStringLiteral("DELETE FROM PDF WHERE rowid <> ?"), {primera});
        bd.ejecutar(QStringLiteral("UPDATE PDF SET nCuit = ?, PDFCode = ? WHERE rowid = ?"),
                    QVariantList(valores) << primera);
    }
    t.confirmar();
}

bool GenerarImagenPDF(BaseDatos& bd, const QString& cuit, const QString& etiqueta) {
    int numero = 0;
    QString descripcion;
    try {
        GuardarImagenPDF(bd, cuit);
        return true;
    } catch (const ErrorNumerado& e) {
        numero = e.numero();
        descripcion = e.descripcion();
    } catch (const std::exception& e) {
        numero = errbd::Reservado;
        descripcion = QString::fromLocal8Bit(e.what());
    }
    mostrarMensaje(cuadroError(numero, descripcion) + QLatin1Char('\n') + etiqueta);
    return false;
}

}  // namespace rvx
