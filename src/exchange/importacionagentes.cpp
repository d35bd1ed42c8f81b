#include "exchange/importacionagentes.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <sqlite3.h>
#include <map>
#include <unordered_map>
#include <vector>

#include "agents/retenciones.h"
#include "common/codigos.h"
#include "common/importes.h"
#include "core/basedatos.h"
#include "core/errordisco.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/reloj.h"
#include "core/textoserror.h"
#include "declaration/importacionanexo.h"

namespace rvx::intercambio {

const QString kTituloImportacionAgentes = QStringLiteral("Importación de Retenciones y Percepciones");
const QString kFiltroImportacionAgentes = QStringLiteral(
    "Retenciones (Ret*.txt)|Ret*.txt|Percepciones (Per*.txt)|Per*.txt|Retenciones Y Percepciones|Per*.txt;Ret*.txt");

namespace {

using retenciones::kConceptoPorTonelada;

constexpr qint64 kLargoRetencion = 146;
constexpr qint64 kLargoRetencionTonelada = 156;
constexpr qint64 kLargoPercepcion = 109;
constexpr qsizetype kBloqueLectura = 1 << 16;
constexpr int kMemoriaPaginasKiB = 48 * 1024;

const QString kImposibleImportar = QStringLiteral("Imposible importar archivo");
const QString kYaImportado = QStringLiteral("\n\nEs probable que ya haya sido importado, o\nexistan registros repetidos.");

// ---------------------------------------------------------------- campos de una línea

// El campo que empieza en la posición "desde" (contada desde 1) con su ancho.
QByteArrayView campo(QByteArrayView linea, int desde, int ancho) { return linea.sliced(desde - 1, ancho); }

bool enBlanco(QByteArrayView c) {
    for (char x : c)
        if (x != ' ') return false;
    return true;
}

// Un número entero escrito en un campo: blancos alrededor, un signo delante y al menos una cifra.
std::optional<qint64> numero(QByteArrayView c) {
    while (!c.isEmpty() && c.front() == ' ') c = c.sliced(1);
    while (!c.isEmpty() && c.back() == ' ') c.chop(1);
    bool negativo = false;
    if (!c.isEmpty() && (c.front() == '-' || c.front() == '+')) {
        negativo = c.front() == '-';
        c = c.sliced(1);
    }
    if (c.isEmpty() || c.size() > 18) return std::nullopt;
    qint64 n = 0;
    for (char x : c) {
        if (x < '0' || x > '9') return std::nullopt;
        n = n * 10 + (x - '0');
    }
    return negativo ? -n : n;
}

// Una C.U.I.T. de once cifras con su dígito verificador.
std::optional<qint64> cuitValida(QByteArrayView c) {
    if (!ValidarCuit(QString::fromLatin1(c))) return std::nullopt;
    return numero(c);
}

// "ddmmaaaa": día, mes y año en cifras, año posterior a 1900 y una fecha del calendario.
QDate fecha(QByteArrayView c) {
    for (char x : c)
        if (x < '0' || x > '9') return {};
    const int d = (c[0] - '0') * 10 + (c[1] - '0');
    const int m = (c[2] - '0') * 10 + (c[3] - '0');
    const int a = (c[4] - '0') * 1000 + (c[5] - '0') * 100 + (c[6] - '0') * 10 + (c[7] - '0');
    if (a <= 1900) return {};
    return QDate(a, m, d);  // no válida si el día no existe en ese mes
}

// La fecha del campo: inválida (13) o posterior a hoy (7); 0 si está bien.
int revisarFecha(QByteArrayView c, QDate& dia) {
    dia = fecha(c);
    if (!dia.isValid()) return errlinea::FechaInvalida;
    return dia > hoy() ? errlinea::FechaPosterior : 0;
}

// Cociente entero con las mitades lejos del cero (el redondeo al centavo de los montos).
qint64 dividirRedondeando(qint64 n, qint64 d) {
    const bool negativo = n < 0;
    if (negativo) n = -n;
    const qint64 q = (n + d / 2) / d;
    return negativo ? -q : q;
}

// tasa × base ÷ divisor al centavo; nullopt si el producto no cabe (montos que ningún archivo trae).
std::optional<qint64> calcular(qint64 tasa, qint64 base, qint64 divisor) {
    qint64 p = 0;
    if (__builtin_mul_overflow(tasa, base, &p)) return std::nullopt;
    return dividirRedondeando(p, divisor);
}

// El texto del campo en UTF-8. El de puro ASCII no se copia: queda apuntando a la línea leída, que
// vive hasta el alta de la fila.
QByteArray textoCampo(QByteArrayView c) {
    for (char x : c)
        if (static_cast<unsigned char>(x) >= 0x80) return DesdeAnsi(c.toByteArray()).toUtf8();
    return QByteArray::fromRawData(c.data(), c.size());
}

// "aaaa-mm-dd" sin pasar por QString: se escribe una vez por fila.
struct FechaGuardada {
    char texto[10];
    explicit FechaGuardada(const QDate& d) {
        int v = d.year();
        for (int i = 3; i >= 0; --i, v /= 10) texto[i] = char('0' + v % 10);
        texto[4] = texto[7] = '-';
        texto[5] = char('0' + d.month() / 10);
        texto[6] = char('0' + d.month() % 10);
        texto[8] = char('0' + d.day() / 10);
        texto[9] = char('0' + d.day() % 10);
    }
    QByteArrayView vista() const { return QByteArrayView(texto, 10); }
};

// ---------------------------------------------------------------- el registro

// "Resultados.log" en la página 1252 con CR LF, escrito entero al terminar: hasta entonces las
// líneas van a un archivo temporal, así la memoria no crece con el largo del registro.
class Registro {
public:
    explicit Registro(const QString& ruta) : archivo_(ruta) {}
    void linea(const QString& texto) {
        if (!abierto_) {
            if (!archivo_.open(QIODevice::WriteOnly)) throw errorDeArchivo(archivo_);
            abierto_ = true;
        }
        if (archivo_.write(TextoAnsi(texto) + "\r\n") < 0) throw errorDeArchivo(archivo_);
    }
    bool escrito() const { return abierto_; }
    void terminar() {
        if (abierto_ && !archivo_.commit()) throw errorDeArchivo(archivo_);
    }

private:
    QSaveFile archivo_;
    bool abierto_ = false;
};

const QString kGuiones = QString(80, u'-');
const QString kBlancos = QString(80, u' ');

// ---------------------------------------------------------------- lo que se consulta de la base

// Padrón, conceptos y productos que se consultan línea por línea, guardados mientras dura un archivo.
// Los contribuyentes se guardan hasta un tope: un archivo con cientos de miles de proveedores
// distintos no hace crecer la memoria.
class Consultas {
public:
    explicit Consultas(BaseDatos& bd) : bd_(bd) {
        for (const QVariantList& f : bd.filas(QStringLiteral("SELECT cTipoConcepto, nCodCptoRP, nAlicuota FROM [8264Conceptos]")))
            alicuotas_.emplace(std::pair(f[0].toString().isEmpty() ? QChar() : f[0].toString().front(), f[1].toLongLong()), ImporteEnCentavos(f[2].toDouble()));
        for (const retenciones::Producto& p : retenciones::Productos(bd))
            productos_.insert(p.codigo, ImporteEnCentavos(p.importeUnitario));
    }
    bool esDirecto(qint64 cuit) {
        auto it = directos_.find(cuit);
        if (it == directos_.end()) {
            if (directos_.size() > kTope) directos_.clear();
            it = directos_.emplace(cuit, retenciones::NombreContribuyente(bd_, Cuit(cuit)).has_value()).first;
        }
        return it->second;
    }
    // El cliente o proveedor (tipo 'I') de esa C.U.I.T.
    const std::optional<retenciones::Proveedor>& registrado(qint64 cuit) {
        auto it = registrados_.find(cuit);
        if (it == registrados_.end()) {
            if (registrados_.size() > kTope) registrados_.clear();
            it = registrados_.emplace(cuit, retenciones::LeerProveedor(bd_, Cuit(cuit))).first;
        }
        return it->second;
    }
    // El concepto del tipo escrito en el campo, con su alícuota en centésimos de punto; nullopt si
    // el campo no es un número o el concepto no existe.
    struct Concepto {
        qint64 codigo;
        qint64 alicuota;
    };
    std::optional<Concepto> concepto(QChar tipo, QByteArrayView campoConcepto) const {
        const auto codigo = numero(campoConcepto);
        if (!codigo) return std::nullopt;
        auto it = alicuotas_.find(std::pair(tipo, *codigo));
        if (it == alicuotas_.end()) return std::nullopt;
        return Concepto{*codigo, it->second};
    }
    // El importe por tonelada del producto en centavos; nullopt si no existe.
    std::optional<qint64> importeProducto(qint64 producto) const {
        auto it = productos_.constFind(producto);
        if (it == productos_.constEnd()) return std::nullopt;
        return *it;
    }

private:
    static constexpr std::size_t kTope = 20000;
    BaseDatos& bd_;
    std::unordered_map<qint64, bool> directos_;
    std::unordered_map<qint64, std::optional<retenciones::Proveedor>> registrados_;
    std::map<std::pair<QChar, qint64>, qint64> alicuotas_;  // por tipo ('R' o 'P') y código
    QHash<qint64, qint64> productos_;
};

// ---------------------------------------------------------------- retenciones

struct FilaRetencion {
    qint64 agente = 0;
    qint64 numero = 0;
    qint64 sujeto = 0;
    QByteArray razonSocial;  // UTF-8
    QByteArray domicilio;
    QDate fecha;
    qint64 importe = 0;  // centavos, con el adicional
    qint64 concepto = 0;
    qint64 valor = 0;      // centavos (toneladas × 100 con el concepto 22)
    qint64 cantUnit = 0;   // centésimos de punto, o centavos por tonelada
    qint64 producto = 0;
};

// Los controles de una línea de retenciones en su orden; el primero que falla da el código.
int revisarRetencion(QByteArrayView l, qint64 largo, Consultas& c, FilaRetencion& f) {
    if (largo != kLargoRetencion && largo != kLargoRetencionTonelada) return errlinea::Longitud;
    const bool tonelada = largo == kLargoRetencionTonelada;

    const auto agente = cuitValida(campo(l, 1, 11));
    if (!agente) return errlinea::CuitAgente;
    if (!c.esDirecto(*agente)) return errlinea::AgenteNoRegistrado;

    const auto sujeto = cuitValida(campo(l, 20, 11));
    if (!sujeto) return errlinea::CuitCliente;
    if (*sujeto == *agente) return errlinea::Autorretencion;

    const QByteArrayView razon = campo(l, 31, 30);
    const QByteArrayView domicilio = campo(l, 61, 50);
    const bool sinRazon = enBlanco(razon), sinDomicilio = enBlanco(domicilio);
    const retenciones::Proveedor* proveedor = nullptr;
    if (sinRazon || sinDomicilio) {
        const auto& p = c.registrado(*sujeto);
        if (p) proveedor = &*p;
    }
    if (sinRazon && !proveedor) return errlinea::RazonSocial;
    if (sinDomicilio && !proveedor) return errlinea::Domicilio;

    const auto concepto = c.concepto(u'R', campo(l, 130, 2));
    if (!concepto) return errlinea::Concepto;
    const qint64 alicuota = concepto->alicuota;

    QDate dia;
    if (const int e = revisarFecha(campo(l, 111, 8), dia)) return e;

    // La tasa (o el importe por tonelada) ocupa 4 caracteres en las líneas de 146 y 11 en las de 156.
    const auto tasa = numero(campo(l, 143, tonelada ? 11 : 4));
    qint64 producto = 0;
    if (concepto->codigo != kConceptoPorTonelada) {
        if (!tasa || *tasa != alicuota) return errlinea::Alicuota;
    } else {
        const auto codigo = tonelada ? numero(campo(l, 154, 3)) : std::nullopt;
        const auto porTonelada = codigo ? c.importeProducto(*codigo) : std::nullopt;
        if (!porTonelada) return errlinea::Producto;
        if (!tasa || *tasa != *porTonelada) return errlinea::ImportePorTonelada;
        producto = *codigo;
    }

    const auto importe = numero(campo(l, 119, 11));
    const auto valor = numero(campo(l, 132, 11));
    if (!importe || !valor || !tasa || *importe < 0 || *valor < 0 || *tasa < 0) return errlinea::Montos;
    // Impuesto al centavo y, sobre él, el 10 % adicional: el total tiene que ser el informado.
    const auto impuesto = calcular(*tasa, *valor, concepto->codigo == kConceptoPorTonelada ? 100 : 10000);
    if (!impuesto || dividirRedondeando(*impuesto * 11, 10) != *importe) return errlinea::Montos;

    // Un número de certificado que no es un número no entra callado: la línea se rechaza.
    const auto certificado = numero(campo(l, 12, 8));
    if (!certificado || *certificado < 0) return errlinea::Correlativo;

    f.agente = *agente;
    f.numero = *certificado;
    f.sujeto = *sujeto;
    // Lo que falta se completa con lo del padrón, al ancho del campo del archivo.
    f.razonSocial = sinRazon ? proveedor->razonSocial.leftJustified(30, u' ', true).toUtf8() : textoCampo(razon);
    f.domicilio = sinDomicilio ? proveedor->domicilio.leftJustified(50, u' ', true).toUtf8() : textoCampo(domicilio);
    f.fecha = dia;
    f.importe = *importe;
    f.concepto = concepto->codigo;
    f.valor = *valor;
    f.cantUnit = *tasa;
    f.producto = producto;
    return 0;
}

// La numeración de los certificados del archivo, controlada a medida que se leen: por agente y
// sucursal el correlativo más chico (el que tiene que seguir a UltRet), el último, y los que no
// siguen a los anteriores de su serie.
class Numeracion {
public:
    void agregar(qint64 agente, qint64 nRet) {
        const int sucursal = int(nRet / 1000000);
        const qint64 correlativo = nRet % 1000000;
        auto [it, nueva] = series_.try_emplace({agente, sucursal}, Serie{correlativo, correlativo, correlativo});
        Serie& s = it->second;
        if (!nueva) {
            // Lo esperado sigue contando desde el comienzo: después de un salto, todas se anotan.
            s.esperado = retenciones::CorrelativoSiguiente(s.esperado);
            if (correlativo != s.esperado) saltos_.push_back({agente, nRet});
            s.minimo = std::min(s.minimo, correlativo);
            s.ultimo = correlativo;
        }
    }

    // Los dos controles en su orden; cada falla va al registro. true si la numeración es correcta.
    bool verificar(BaseDatos& bd, Registro& log) const {
        if (series_.empty()) return false;
        for (const auto& [clave, s] : series_) {
            const auto ultimo = retenciones::UltimoCorrelativo(bd, Cuit(clave.first), clave.second);
            if (ultimo && *ultimo != 0 && s.minimo != retenciones::CorrelativoSiguiente(*ultimo)) {
                log.linea(linea(clave.first, clave.second, s.minimo, QStringLiteral("Correlativo Inicial de la retención inválido.")));
                return false;
            }
        }
        for (const Salto& x : saltos_)
            log.linea(linea(x.agente, int(x.nRet / 1000000), x.nRet % 1000000, QStringLiteral("Correlativo de la retención inválido.")));
        return saltos_.empty();
    }

    // UltRet queda con el último correlativo de cada agente y sucursal del archivo.
    void guardar(BaseDatos& bd) const {
        for (const auto& [clave, s] : series_) retenciones::GuardarUltimoCorrelativo(bd, Cuit(clave.first), clave.second, s.ultimo);
    }

private:
    struct Serie {
        qint64 minimo;
        qint64 esperado;
        qint64 ultimo;
    };
    struct Salto {
        qint64 agente;
        qint64 nRet;
    };
    static QString linea(qint64 agente, int sucursal, qint64 correlativo, const QString& texto) {
        return QStringLiteral("[%1-%2-%3]: %4").arg(agente).arg(sucursal).arg(correlativo).arg(texto);
    }
    std::map<std::pair<qint64, int>, Serie> series_;
    std::vector<Salto> saltos_;
};

// ---------------------------------------------------------------- percepciones

struct FilaPercepcion {
    qint64 agente = 0;
    QByteArray tipo;
    QByteArray comprobante;
    qint64 cliente = 0;
    qint64 tipoDocumento = 0;
    qint64 documento = 0;
    QByteArray razonSocial;
    QDate fecha;
    qint64 importe = 0;  // centavos, con el signo de la nota de crédito
    qint64 concepto = 0;
    qint64 base = 0;
    qint64 alicuota = 0;
};

QByteArray recortado(QByteArrayView c) { return textoCampo(c.trimmed()); }

int revisarPercepcion(QByteArrayView l, qint64 largo, Consultas& c, FilaPercepcion& f) {
    if (largo != kLargoPercepcion) return errlinea::Longitud;

    const auto agente = cuitValida(campo(l, 1, 11));
    if (!agente) return errlinea::CuitAgente;
    if (!c.esDirecto(*agente)) return errlinea::AgenteNoRegistrado;

    if (!numero(campo(l, 13, 12))) return errlinea::Comprobante;

    const auto cliente = numero(campo(l, 25, 11));
    const auto tipoDocumento = numero(campo(l, 36, 1));
    const auto documento = numero(campo(l, 37, 8));
    if (!cliente && !tipoDocumento && !documento) return errlinea::Documento;
    if (!cuitValida(campo(l, 25, 11)) && !tipoDocumento && !documento) return errlinea::CuitCliente;
    if (cliente && *cliente == *agente) return errlinea::Autopercepcion;

    const char tipo = l[11];
    if (tipo < '0' || tipo > '9') return errlinea::Desconocido;
    if (tipo < '1' || tipo > '6') return errlinea::TipoComprobante;

    if (!cliente && !documento) return errlinea::Documento;

    const QByteArrayView razon = campo(l, 45, 30);
    const bool sinRazon = enBlanco(razon);
    const retenciones::Proveedor* registrado = nullptr;
    // Quien se conoce solo por su documento no se busca en el padrón.
    if (sinRazon && cliente) {
        const auto& p = c.registrado(*cliente);
        if (p) registrado = &*p;
    }
    if (sinRazon && !registrado) return errlinea::RazonSocial;

    const auto concepto = c.concepto(u'P', campo(l, 94, 1));
    if (!concepto) return errlinea::Concepto;
    const qint64 alicuota = concepto->alicuota;

    QDate dia;
    if (const int e = revisarFecha(campo(l, 75, 8), dia)) return e;

    const auto tasa = numero(campo(l, 106, 4));
    if (!tasa || *tasa != alicuota) return errlinea::Alicuota;

    const auto base = numero(campo(l, 95, 11));
    const auto importe = numero(campo(l, 83, 11));
    if (!base || !importe || *base < 0 || *importe < 0 || *tasa < 0) return errlinea::Montos;
    if (calcular(*tasa, *base, 10000) != importe) return errlinea::Montos;

    // Las notas de crédito (5 y 6) restan.
    const int signo = tipo == '5' || tipo == '6' ? -1 : 1;
    f.agente = *agente;
    f.tipo = QByteArray(1, tipo);
    f.comprobante = recortado(campo(l, 13, 12));
    f.cliente = cliente.value_or(0);
    f.tipoDocumento = tipoDocumento.value_or(0);
    f.documento = documento.value_or(0);
    f.razonSocial = sinRazon ? registrado->razonSocial.left(30).trimmed().toUtf8() : recortado(razon);
    f.fecha = dia;
    f.importe = signo * *importe;
    f.concepto = concepto->codigo;
    f.base = signo * *base;
    f.alicuota = *tasa;
    return 0;
}

// ---------------------------------------------------------------- el alta en la tabla de trabajo

// Enlaces directos al motor: la tabla de trabajo recibe una fila por línea buena, y en un archivo
// grande esto es casi todo el trabajo.
class Alta {
public:
    Alta(BaseDatos& bd, const QString& sql) : bd_(bd), sentencia_(bd.preparar(sql)), s_(sentencia_->manejador()) {}
    Alta& entero(qint64 v) { return paso(sqlite3_bind_int64(s_, ++i_, v)); }
    Alta& real(double v) { return paso(sqlite3_bind_double(s_, ++i_, v)); }
    Alta& centavos(qint64 v) { return real(double(v) / 100.0); }
    Alta& texto(QByteArrayView v) { return paso(sqlite3_bind_text(s_, ++i_, v.constData(), int(v.size()), SQLITE_TRANSIENT)); }
    void grabar() {
        sentencia_->paso(true);
        sqlite3_reset(s_);
        i_ = 0;
    }

private:
    Alta& paso(int rc) {
        if (rc != SQLITE_OK) throw bd_.error(rc);
        return *this;
    }
    BaseDatos& bd_;
    std::unique_ptr<Sentencia> sentencia_;
    sqlite3_stmt* s_;
    int i_ = 0;
};

// El impuesto sin el adicional (monto ÷ 1,1 al centavo) y el adicional (lo que resta), en centavos.
std::pair<qint64, qint64> separarAdicional(qint64 importe) {
    const qint64 impuesto = dividirRedondeando(importe * 10, 11);
    return {impuesto, importe - impuesto};
}

// El tope de la memoria de páginas de la conexión mientras vive; al terminar vuelve el anterior.
class MemoriaPaginas {
public:
    MemoriaPaginas(BaseDatos& bd, int kib) : bd_(bd), anterior_(bd.escalar(QStringLiteral("PRAGMA cache_size")).toLongLong()) {
        bd.ejecutar(QStringLiteral("PRAGMA cache_size = -%1").arg(kib));
    }
    ~MemoriaPaginas() {
        try {
            bd_.ejecutar(QStringLiteral("PRAGMA cache_size = %1").arg(anterior_));
        } catch (const ErrorBD&) {
        }
    }
    MemoriaPaginas(const MemoriaPaginas&) = delete;
    MemoriaPaginas& operator=(const MemoriaPaginas&) = delete;

private:
    BaseDatos& bd_;
    qint64 anterior_;
};

// ---------------------------------------------------------------- un archivo

struct Tipo {
    TipoArchivo tipo;
    QString final;
    QString trabajo;
    QString alta;
};

const Tipo& datosTipo(TipoArchivo t) {
    static const Tipo retenciones{
        TipoArchivo::Retenciones, QStringLiteral("[8264Reten]"), QStringLiteral("8264Reten1"),
        QStringLiteral("INSERT INTO [8264Reten] (nCuit, nRet, nCuit3, cRazSoc, cDomicilio, FecRet, nImpuesto, "
                       "nAdicional, nCodConcepto, nValor, nCantUnit, nCodProd, FecPago, nImpEvo, nCheque, nImpCheq, "
                       "cBanco, cLocaBco, FecChq, cCodComp, nCodAgru, nRecargo) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, 0, 0, 0, ' ', ' ', NULL, ' ', 0, 0)")};
    static const Tipo percepciones{
        TipoArchivo::Percepciones, QStringLiteral("[8264Percep]"), QStringLiteral("8264Percep1"),
        QStringLiteral("INSERT INTO [8264Percep] (nCuit, cTipoComp, cComp, nCuit3, nTipDocum, nDocum, cRazSoc, FecPer, "
                       "nImpuesto, nAdicional, nCodConcepto, nMontoImp, nAlicuota) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")};
    return t == TipoArchivo::Retenciones ? retenciones : percepciones;
}

QString lineaRechazada(int numeroLinea, const QByteArray& linea, int codigo) {
    return QStringLiteral("[%1][%2]: %3")
        .arg(numeroLinea, 5, 10, QLatin1Char('0'))
        .arg(DesdeAnsi(linea.left(11)), TextoErrorLinea(codigo));
}

qint64 ultimaFila(BaseDatos& bd, const QString& tabla) {
    return bd.escalar(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM %1").arg(tabla)).toLongLong();
}

// La tabla de trabajo del tipo muestra lo que entró con el último archivo: las filas de la tabla final
// agregadas por él (ninguna si no entró). Una base de una versión anterior puede tenerla como tabla.
void rehacerTablaTrabajo(BaseDatos& bd, const Tipo& t, qint64 desde, qint64 hasta) {
    const QString tipo = bd.escalar(QStringLiteral("SELECT type FROM sqlite_master WHERE name = ?"), {t.trabajo}).toString();
    if (tipo == QLatin1String("table")) bd.ejecutar(QStringLiteral("DROP TABLE [%1]").arg(t.trabajo));
    if (tipo == QLatin1String("view")) bd.ejecutar(QStringLiteral("DROP VIEW [%1]").arg(t.trabajo));
    bd.ejecutar(QStringLiteral("CREATE VIEW [%1] AS SELECT * FROM %2 WHERE rowid > %3 AND rowid <= %4")
                    .arg(t.trabajo, t.final)
                    .arg(desde)
                    .arg(hasta));
}

void importarArchivo(BaseDatos& bd, ResultadoArchivo& r, Registro& log) {
    const Tipo& t = datosTipo(r.tipo);
    const bool esRetencion = r.tipo == TipoArchivo::Retenciones;
    log.linea(r.ruta);
    log.linea(QStringLiteral(" "));

    // El archivo entero es una transacción: las filas, UltRet y la tabla de trabajo quedan juntas o no
    // queda nada, aunque el programa se corte en la mitad.
    Transaccion archivoEntero(bd);
    const qint64 desde = ultimaFila(bd, t.final);
    Consultas consultas(bd);
    Numeracion numeracion;
    // Cada línea buena va derecho a la tabla final, dentro de una transacción anidada que se deshace si
    // el archivo no entra entero: así cada fila se escribe una sola vez. La primera que el motor no
    // acepta (una clave repetida) detiene las altas; la lectura sigue, para anotar las líneas malas.
    std::optional<ErrorBD> fallaAlta;
    int aceptadas = 0;
    std::optional<Transaccion> filas(std::in_place, bd);
    {
        Alta alta(bd, t.alta);
        QFile archivo(r.ruta);
        try {
            if (!archivo.open(QIODevice::ReadOnly)) throw errorDeArchivo(archivo);
            LectorLineas lector(archivo);
            int numeroLinea = 0;
            FilaRetencion ret;
            FilaPercepcion per;
            while (lector.siguiente()) {
                ++numeroLinea;
                const QByteArray& l = lector.linea();
                int codigo = 0;
                try {
                    codigo = esRetencion ? revisarRetencion(l, lector.largo(), consultas, ret)
                                         : revisarPercepcion(l, lector.largo(), consultas, per);
                } catch (const ErrorBD&) {
                    codigo = errlinea::Desconocido;
                }
                if (codigo != 0) {
                    log.linea(lineaRechazada(numeroLinea, l, codigo));
                    ++r.rechazadas;
                    continue;
                }
                ++aceptadas;
                if (esRetencion) numeracion.agregar(ret.agente, ret.numero);
                // Con una línea mala o un alta fallida el archivo ya no entra: no se escribe más.
                if (fallaAlta || r.rechazadas > 0) continue;
                if (esRetencion) {
                    const auto [impuesto, adicional] = separarAdicional(ret.importe);
                    alta.real(double(ret.agente)).real(double(ret.numero)).real(double(ret.sujeto))
                        .texto(ret.razonSocial).texto(ret.domicilio).texto(FechaGuardada(ret.fecha).vista())
                        .centavos(impuesto).centavos(adicional).real(double(ret.concepto))
                        .centavos(ret.valor).centavos(ret.cantUnit).real(double(ret.producto));
                } else {
                    const auto [impuesto, adicional] = separarAdicional(per.importe);
                    alta.real(double(per.agente)).texto(per.tipo).texto(per.comprobante).real(double(per.cliente))
                        .real(double(per.tipoDocumento)).real(double(per.documento)).texto(per.razonSocial)
                        .texto(FechaGuardada(per.fecha).vista()).centavos(impuesto).centavos(adicional)
                        .real(double(per.concepto)).centavos(per.base).centavos(per.alicuota);
                }
                try {
                    alta.grabar();
                } catch (const ErrorBD& e) {
                    fallaAlta = e;
                }
            }
        } catch (const ErrorDisco& e) {
            mostrarMensaje(cuadroError(e.numero(), e.descripcion()), Icono::Critico, Botones::Aceptar, QStringLiteral("Error"));
            r.errorLectura = true;
        }
    }

    if (esRetencion && !r.errorLectura) r.numeracionCorrecta = numeracion.verificar(bd, log);
    log.linea(kGuiones);

    if (!r.errorLectura && r.rechazadas == 0 && r.numeracionCorrecta) {
        if (fallaAlta) {
            mostrarMensaje(kImposibleImportar + (fallaAlta->numero() == errbd::ClaveDuplicada ? kYaImportado : QString()),
                           Icono::Critico, Botones::Aceptar, QStringLiteral("Error"));
        } else {
            try {
                // UltRet avanza junto con las filas: si el alta no se confirma, un archivo corregido
                // sigue pudiendo entrar.
                if (esRetencion) numeracion.guardar(bd);
                filas->confirmar();
                r.importadas = aceptadas;
                r.insertado = true;
            } catch (const ErrorBD&) {
                r.numeracionCorrecta = false;
            }
        }
    }
    filas.reset();  // sin confirmar, se deshace
    rehacerTablaTrabajo(bd, t, desde, r.insertado ? ultimaFila(bd, t.final) : desde);

    if (esRetencion) {
        if (r.insertado) log.linea(r.ruta + QStringLiteral(" importado sin errores."));
        if (!r.numeracionCorrecta) log.linea(QStringLiteral("[ERROR] Comprobantes no correlativos."));
        log.linea(QStringLiteral("Se importaron (%1) Retenciones desde '%2'.").arg(r.importadas).arg(r.ruta));
    } else {
        log.linea(QStringLiteral("(%1) Percepciones importadas desde '%2'.").arg(r.importadas).arg(r.ruta));
    }
    log.linea(kGuiones);
    log.linea(kBlancos);
    archivoEntero.confirmar();
}

}  // namespace

// ------------------------------------------------------------------ lector

bool LectorLineas::llenar() {
    buffer_.resize(kBloqueLectura);
    const qint64 n = archivo_.read(buffer_.data(), kBloqueLectura);
    if (n < 0) throw errorDeArchivo(archivo_);
    buffer_.resize(n);
    posicion_ = 0;
    return n > 0;
}

bool LectorLineas::siguiente() {
    linea_.clear();
    largo_ = 0;
    bool hayTexto = false;
    for (;;) {
        if (posicion_ >= buffer_.size() && !llenar()) return hayTexto;
        if (crPendiente_) {
            // El LF de un CR LF partido entre dos bloques.
            crPendiente_ = false;
            if (buffer_[posicion_] == '\n') {
                ++posicion_;
                continue;
            }
        }
        const char* d = buffer_.constData();
        const qsizetype n = buffer_.size();
        qsizetype i = posicion_;
        while (i < n && d[i] != '\r' && d[i] != '\n') ++i;
        const qsizetype trozo = i - posicion_;
        if (linea_.size() < kGuardados) linea_.append(d + posicion_, std::min(trozo, kGuardados - linea_.size()));
        largo_ += trozo;
        hayTexto = hayTexto || trozo > 0;
        if (i < n) {
            if (d[i] == '\r') {
                if (i + 1 < n) {
                    if (d[i + 1] == '\n') ++i;
                } else {
                    crPendiente_ = true;
                }
            }
            posicion_ = i + 1;
            return true;
        }
        posicion_ = i;
    }
}

// ------------------------------------------------------------------ textos y tipos

QString TextoErrorLinea(int codigo) {
    switch (codigo) {
        case errlinea::CuitAgente: return QStringLiteral("C.U.I.T. del Agente inválido.");
        case errlinea::AgenteNoRegistrado: return QStringLiteral("El contribuyente no está dado de alta.");
        case errlinea::Comprobante: return QString();
        case errlinea::CuitCliente: return QStringLiteral("C.U.I.T. del cliente inválido.");
        case errlinea::RazonSocial: return QStringLiteral("Razón Social del Agente en blanco.");
        case errlinea::Domicilio: return QStringLiteral("Domicilio del Agente en blanco.");
        case errlinea::FechaPosterior: return QStringLiteral("Fecha posterior a la actual.");
        case errlinea::Concepto: return QStringLiteral("Código de concepto inexistente.");
        case errlinea::Autorretencion: return QStringLiteral("Agente de retención no se puede autoretener.");
        case errlinea::TipoComprobante: return QStringLiteral("Comprobante inválido.");
        case errlinea::Autopercepcion: return QStringLiteral("Agente de percepción no se puede autopercibir.");
        case errlinea::Documento: return QStringLiteral("Documento del cliente inválido.");
        case errlinea::FechaInvalida: return QStringLiteral("Fecha inválida.");
        case errlinea::Longitud: return QStringLiteral("Entrada de longitud inválida.");
        case errlinea::Montos:
            return QStringLiteral("Alicuota no coincide con el cálculo de los montos informados o los montos son negativos.");
        case errlinea::Alicuota: return QStringLiteral("Valor de Alicuota inválido.");
        case errlinea::Correlativo: return QStringLiteral("Correlativo de la retención inválido.");
        case errlinea::CorrelativoInicial: return QStringLiteral("Correlativo Inicial de la retención inválido.");
        case errlinea::Producto: return QStringLiteral("Código de producto erróneo.");
        case errlinea::ImportePorTonelada: return QStringLiteral("Importe por tonelada erróneo.");
        default: return QStringLiteral("Desconocido.");
    }
}

TipoArchivo TipoDeArchivo(const QString& ruta) {
    const QString prefijo = QFileInfo(ruta).fileName().left(3).toUpper();
    if (prefijo == QLatin1String("RET")) return TipoArchivo::Retenciones;
    if (prefijo == QLatin1String("PER")) return TipoArchivo::Percepciones;
    return TipoArchivo::Ninguno;
}

bool ResultadoImportacionAgentes::todosImportados() const {
    for (const ResultadoArchivo& a : archivos)
        if (!a.importado()) return false;
    return true;
}

// ------------------------------------------------------------------ la importación

ResultadoImportacionAgentes ImportarArchivosAgentes(BaseDatos& bd, const QStringList& rutas, const QString& carpetaRegistro,
                                                    const AvisoImportacion& aviso) {
    ResultadoImportacionAgentes resultado;
    // Una transacción de cientos de miles de filas desborda la memoria de páginas por omisión, y cada
    // desborde escribe y vuelve a leer páginas cifradas. Mientras dura la importación se le da un tope
    // mayor, fijo (la memoria no crece con el archivo).
    const MemoriaPaginas memoria(bd, kMemoriaPaginasKiB);
    const QString ruta = QDir(carpetaRegistro).absoluteFilePath(declaracion::kArchivoResultados);
    QFile::remove(ruta);
    Registro log(ruta);
    for (const QString& archivo : rutas) {
        if (aviso) aviso(QStringLiteral("Importando %1...").arg(QFileInfo(archivo).fileName()));
        ResultadoArchivo r;
        r.ruta = archivo;
        r.tipo = TipoDeArchivo(archivo);
        if (r.tipo != TipoArchivo::Ninguno) importarArchivo(bd, r, log);
        resultado.archivos << r;
    }
    log.terminar();
    if (log.escrito()) resultado.registro = ruta;
    return resultado;
}

std::optional<ResultadoImportacionAgentes> CargarArchivos(const QStringList& rutas, const QString& carpetaRegistro,
                                                          const AvisoImportacion& aviso) {
    try {
        // Nadie más trabaja sobre la base mientras se importa.
        abrirBaseDatos(true);
        ResultadoImportacionAgentes r = ImportarArchivosAgentes(rvx::bd(), rutas, carpetaRegistro, aviso);
        abrirBaseDatos(false);
        return r;
    } catch (const ErrorNumerado& e) {
        try {
            abrirBaseDatos(false);
        } catch (const ErrorNumerado&) {
        }
        mostrarMensaje(QStringLiteral("%1 %2").arg(e.numero()).arg(e.descripcion()), Icono::Critico, Botones::Aceptar,
                       QStringLiteral("CargarArchivos"));
        return std::nullopt;
    }
}

}  // namespace rvx::intercambio
