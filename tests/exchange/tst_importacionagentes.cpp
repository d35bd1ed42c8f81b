// Importación de los archivos de retenciones y percepciones de los agentes: un archivo limpio entra
// entero (con lo que falta completado desde el padrón y UltRet al día); una sola línea mala, un salto
// en la numeración o un comienzo que no sigue a UltRet dejan el archivo afuera; cada código de rechazo
// sale de su control; el registro se compara byte a byte; la orden sin ventana, desde afuera.
#include <QDir>
#include <QFile>
#include <QtTest>
#include <cmath>
#include <memory>

#include "apoyo/entorno.h"
#include "apoyo/programa.h"
#include "apoyo/referencia.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/reloj.h"
#include "exchange/importacionagentes.h"

using namespace rvx;
using namespace rvx::intercambio;

namespace {

const QByteArray kAgente = "20123456786";     // contribuyente directo
const QByteArray kProveedor = "30500010912";  // cliente/proveedor del padrón
const QByteArray kOtro = "30712345671";       // C.U.I.T. válida que no está en ningún lado

// Una línea de retenciones con valores buenos por omisión: 1.000,00 al 2,5 % del concepto 11.
struct Ret {
    QByteArray agente = kAgente, numero = "01000001", sujeto = kProveedor, razon = "PROVEEDOR DEL ARCHIVO",
               domicilio = "SAN MARTIN 100", fecha = "15032026", importe = "00000002750", concepto = "11",
               valor = "00000100000", tasa = "0250", producto;
    QByteArray linea() const {
        return agente + numero + sujeto + razon.leftJustified(30, ' ', true) + domicilio.leftJustified(50, ' ', true) +
               fecha + importe + concepto + valor + tasa + producto;
    }
};
// 10 toneladas de uva común (producto 1, 45,00 por tonelada): 450,00 más el adicional.
Ret porTonelada(const QByteArray& numero) {
    Ret r;
    r.numero = numero;
    r.concepto = "22";
    r.valor = "00000001000";
    r.tasa = "00000004500";
    r.producto = "001";
    r.importe = "00000049500";
    return r;
}

// Una línea de percepciones: factura (tipo 1) de 1.000,00 al 2,5 % del concepto 1.
struct Per {
    QByteArray agente = kAgente, tipo = "1", comprobante = "000100000001", cliente = kProveedor, tipoDoc = " ",
               documento = "        ", razon = "CLIENTE DEL ARCHIVO", fecha = "10032026", importe = "00000002500",
               concepto = "1", base = "00000100000", tasa = "0250";
    QByteArray linea() const {
        return agente + tipo + comprobante + cliente + tipoDoc + documento + razon.leftJustified(30, ' ', true) + fecha +
               importe + concepto + base + tasa;
    }
};

QStringList filas(const QString& sql) {
    QStringList r;
    for (const QVariantList& f : bd().filas(sql)) {
        QStringList c;
        for (const QVariant& v : f) {
            // Los números guardados como REAL, sin exponente ni ".0" cuando son enteros.
            if (v.isNull()) c << QStringLiteral("NULL");
            else if (v.typeId() == QMetaType::Double && v.toDouble() == std::floor(v.toDouble())) c << QString::number(qint64(v.toDouble()));
            else c << v.toString();
        }
        r << c.join(QLatin1Char('|'));
    }
    return r;
}
int cuenta(const QString& tabla) { return bd().escalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla)).toInt(); }

}  // namespace

class TstImportacionAgentes : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;

    QString escribir(const QString& nombre, const QByteArray& contenido) {
        const QString ruta = QDir(entorno_->ruta(QStringLiteral("archivos"))).filePath(nombre);
        QDir().mkpath(QFileInfo(ruta).path());
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly) || f.write(contenido) != contenido.size()) qFatal("no se pudo escribir el archivo");
        return ruta;
    }
    static QByteArray lineas(const QList<QByteArray>& l) { return l.join("\r\n") + "\r\n"; }

    ResultadoImportacionAgentes importar(const QStringList& rutas) {
        return ImportarArchivosAgentes(bd(), rutas, entorno_->carpetaApp());
    }
    QByteArray registro() const {
        QFile f(QDir(entorno_->carpetaApp()).filePath(QStringLiteral("Resultados.log")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // El registro con las rutas de esta prueba cambiadas por un nombre fijo, para compararlo.
    QByteArray registroRelativo() const {
        QByteArray r = registro();
        r.replace(QDir(entorno_->ruta(QStringLiteral("archivos"))).path().toUtf8() + '/', "");
        return r;
    }

    // Una línea buena y, en la segunda, la mala: el archivo no entra y el registro anota la segunda
    // con su código y la cuenta en cero.
    void rechazo(const QString& nombre, const QByteArray& buena, const QByteArray& mala, int codigo, const QString& lineaCuenta) {
        const QString ruta = escribir(nombre, lineas({buena, mala}));
        const ResultadoImportacionAgentes r = importar({ruta});
        QCOMPARE(r.archivos[0].rechazadas, 1);
        QVERIFY(!r.archivos[0].importado());
        const QString log = QString::fromLatin1(registro());
        const QString esperada = QStringLiteral("[00002][%1]: %2\r\n").arg(QString::fromLatin1(mala.left(11)), TextoErrorLinea(codigo));
        QVERIFY2(log.contains(esperada), qPrintable(log));
        QVERIFY(log.contains(lineaCuenta.arg(ruta)));
    }

private slots:
    void init() {
        entorno_ = std::make_unique<prueba::Entorno>();
        entorno_->baseDeTrabajo(QStringLiteral("datos"));
        fijarHoy(QDate(2026, 4, 1));
        bd().ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont) VALUES (?, 'AGENTE SA', 'D')"), {kAgente.toDouble()});
        // Un domicilio registrado de más de 50 caracteres: al completarse se corta.
        bd().ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont, cNomCalle, nNroDom, cPisoDom, cDeptoDom, "
                                     "cBarrioDom) VALUES (?, 'PROVEEDOR REGISTRADO', 'I', 'AVENIDA LIBERTADOR GRAL', 12345, "
                                     "'10', 'B', 'BARRIO DE LAS ACACIAS FLORIDAS')"),
                      {kProveedor.toDouble()});
        // Concepto de percepción al 11 % para la nota de crédito.
        bd().ejecutar(QStringLiteral("INSERT INTO [8264Conceptos] (nCodCptoRP, cTipoConcepto, cNomConcepto, nAlicuota) "
                                     "VALUES (8, 'P', 'Once por ciento', 11)"));
    }
    void cleanup() {
        cerrarBaseDatos();
        entorno_.reset();
        fijarHoy(QDate());
    }

    // Retenciones limpias (una por tonelada, una sin nombre ni domicilio que se completan desde el
    // padrón), percepciones limpias (con una nota de crédito que resta) y un archivo que no es de
    // ninguno de los dos: entran todas, UltRet queda al día y el registro es el esperado.
    void archivosLimpios() {
        Ret sinDatos;
        sinDatos.numero = "01000002";
        sinDatos.razon = "";
        sinDatos.domicilio = "";
        const QString ret = escribir(QStringLiteral("ret0101.txt"),
                                     lineas({Ret().linea(), sinDatos.linea(), porTonelada("01000003").linea()}));
        Per nota;
        nota.tipo = "5";
        nota.comprobante = "000100000002";
        nota.concepto = "8";
        nota.tasa = "1100";
        nota.importe = "00000011000";
        const QString per = escribir(QStringLiteral("Per0101.txt"), lineas({Per().linea(), nota.linea()}));
        const QString otro = escribir(QStringLiteral("datos.txt"), "cualquier cosa\r\n");

        const ResultadoImportacionAgentes r = importar({ret, otro, per});
        QCOMPARE(r.archivos.size(), 3);
        QVERIFY(r.archivos[0].importado());
        QCOMPARE(r.archivos[0].importadas, 3);
        QVERIFY(!r.archivos[1].importado());  // ni Ret ni Per: no cuenta como importado
        QCOMPARE(r.archivos[2].importadas, 2);
        QVERIFY(!r.todosImportados());
        QVERIFY(prueba::compararConArchivo(registroRelativo(), QStringLiteral("exchange/referencias/importacion_limpio.log")));

        QCOMPARE(filas(QStringLiteral("SELECT nCuit, nRet, nCuit3, cRazSoc, cDomicilio, FecRet, nImpuesto, nAdicional, nCodConcepto, "
                                      "nValor, nCantUnit, nCodProd, FecPago, nImpEvo, nCheque, nImpCheq, cBanco, cLocaBco, FecChq, "
                                      "cCodComp, nCodAgru, nRecargo FROM [8264Reten] ORDER BY nRet")),
                 QStringList({"20123456786|1000001|30500010912|PROVEEDOR DEL ARCHIVO         |SAN MARTIN 100                                    |"
                              "2026-03-15|25|2.5|11|1000|2.5|0|NULL|0|0|0| | |NULL| |0|0",
                              "20123456786|1000002|30500010912|PROVEEDOR REGISTRADO          |AVENIDA LIBERTADOR GRAL 12345 10 B BARRIO DE LAS A|"
                              "2026-03-15|25|2.5|11|1000|2.5|0|NULL|0|0|0| | |NULL| |0|0",
                              "20123456786|1000003|30500010912|PROVEEDOR DEL ARCHIVO         |SAN MARTIN 100                                    |"
                              "2026-03-15|450|45|22|10|45|1|NULL|0|0|0| | |NULL| |0|0"}));
        QCOMPARE(filas(QStringLiteral("SELECT nCuit, nSucursal, nCorrela FROM UltRet")), QStringList{"20123456786|1|3"});
        QCOMPARE(filas(QStringLiteral("SELECT nCuit, cTipoComp, cComp, nCuit3, nTipDocum, nDocum, cRazSoc, FecPer, nImpuesto, "
                                      "nAdicional, nCodConcepto, nMontoImp, nAlicuota FROM [8264Percep] ORDER BY cComp")),
                 QStringList({"20123456786|1|000100000001|30500010912|0|0|CLIENTE DEL ARCHIVO|2026-03-10|22.73|2.27|1|1000|2.5",
                              "20123456786|5|000100000002|30500010912|0|0|CLIENTE DEL ARCHIVO|2026-03-10|-100|-10|8|-1000|11"}));
        // Las tablas de trabajo quedan hasta la próxima importación.
        QCOMPARE(cuenta(QStringLiteral("[8264Reten1]")), 3);
        QCOMPARE(cuenta(QStringLiteral("[8264Percep1]")), 2);
    }

    // Cada código sale de su control, en el orden en que se controla; la línea mala deja afuera todo
    // el archivo, también la línea buena que la acompaña.
    void codigosRetenciones_data() {
        QTest::addColumn<QByteArray>("linea");
        QTest::addColumn<int>("codigo");
        auto fila = [](const char* nombre, const Ret& r, int codigo) { QTest::newRow(nombre) << r.linea() << codigo; };
        Ret r;
        QTest::newRow("largo 150") << Ret().linea() + "    " << 14;
        r = Ret(); r.agente = "20123456780"; fila("cuit agente", r, 1);
        r = Ret(); r.agente = kOtro; fila("agente sin alta", r, 2);
        r = Ret(); r.sujeto = "30500010913"; fila("cuit proveedor", r, 4);
        r = Ret(); r.sujeto = kAgente; fila("autorretención", r, 9);
        r = Ret(); r.sujeto = kOtro; r.razon = ""; fila("sin nombre ni padrón", r, 5);
        r = Ret(); r.sujeto = kOtro; r.domicilio = ""; fila("sin domicilio ni padrón", r, 6);
        r = Ret(); r.concepto = "99"; fila("concepto", r, 8);
        r = Ret(); r.concepto = "1A"; fila("concepto no numérico", r, 8);
        r = Ret(); r.fecha = "30022026"; fila("fecha inválida", r, 13);
        r = Ret(); r.fecha = "15031900"; fila("año 1900", r, 13);
        r = Ret(); r.fecha = "02042026"; fila("fecha posterior", r, 7);
        r = Ret(); r.tasa = "0300"; fila("alícuota", r, 16);
        r = porTonelada("01000001"); r.producto = "999"; fila("producto", r, 19);
        r = porTonelada("01000001"); r.producto = ""; r.tasa = "4500"; fila("tonelada en línea de 146", r, 19);
        r = porTonelada("01000001"); r.tasa = "00000004600"; fila("importe por tonelada", r, 20);
        r = Ret(); r.importe = "00000002751"; fila("montos", r, 15);
        r = Ret(); r.valor = "-0000100000"; r.importe = "-0000002750"; fila("montos negativos", r, 15);
        r = Ret(); r.numero = "01A00001"; fila("número no numérico", r, 17);
    }
    void codigosRetenciones() {
        QFETCH(QByteArray, linea);
        QFETCH(int, codigo);
        Ret buena;
        buena.numero = "01000002";
        rechazo(QStringLiteral("Ret.txt"), buena.linea(), linea, codigo, QStringLiteral("Se importaron (0) Retenciones desde '%1'."));
        QCOMPARE(cuenta(QStringLiteral("[8264Reten]")), 0);
        QCOMPARE(cuenta(QStringLiteral("UltRet")), 0);
    }

    void codigosPercepciones_data() {
        QTest::addColumn<QByteArray>("linea");
        QTest::addColumn<int>("codigo");
        auto fila = [](const char* nombre, const Per& p, int codigo) { QTest::newRow(nombre) << p.linea() << codigo; };
        Per p;
        QTest::newRow("largo 108") << Per().linea().left(108) << 14;
        p = Per(); p.agente = "20123456780"; fila("cuit agente", p, 1);
        p = Per(); p.agente = kOtro; fila("agente sin alta", p, 2);
        p = Per(); p.comprobante = "0001000000AB"; fila("comprobante", p, 3);
        p = Per(); p.cliente = "           "; fila("sin cliente ni documento", p, 12);
        p = Per(); p.cliente = "30500010913"; fila("cuit cliente", p, 4);
        p = Per(); p.cliente = kAgente; fila("autopercepción", p, 11);
        p = Per(); p.tipo = "7"; fila("tipo de comprobante", p, 10);
        p = Per(); p.tipo = "X"; fila("tipo no numérico", p, 21);
        p = Per(); p.cliente = "           "; p.tipoDoc = "1"; fila("solo tipo de documento", p, 12);
        p = Per(); p.cliente = "           "; p.tipoDoc = "1"; p.documento = "12345678"; p.razon = "";
        fila("sin nombre, solo documento", p, 5);
        p = Per(); p.cliente = kOtro; p.razon = ""; fila("sin nombre ni padrón", p, 5);
        p = Per(); p.concepto = "9"; fila("concepto", p, 8);
        p = Per(); p.fecha = "31042026"; fila("fecha inválida", p, 13);
        p = Per(); p.fecha = "05042026"; fila("fecha posterior", p, 7);
        p = Per(); p.tasa = "0300"; fila("alícuota", p, 16);
        p = Per(); p.importe = "00000002499"; fila("montos", p, 15);
    }
    void codigosPercepciones() {
        QFETCH(QByteArray, linea);
        QFETCH(int, codigo);
        Per buena;
        buena.comprobante = "000100000099";
        rechazo(QStringLiteral("PER.txt"), buena.linea(), linea, codigo, QStringLiteral("(0) Percepciones importadas desde '%1'."));
        QCOMPARE(cuenta(QStringLiteral("[8264Percep]")), 0);
    }

    // Un comienzo que no sigue a UltRet y, en otro archivo, un salto: cada uno se anota antes de los
    // primeros guiones y el archivo no entra; UltRet no se mueve. Con UltRet en 999999 la serie vuelve
    // a empezar en 1. Un archivo corregido entra después.
    void numeracion() {
        bd().ejecutar(QStringLiteral("INSERT INTO UltRet (nCuit, nSucursal, nCorrela) VALUES (?, 1, 5), (?, 2, 999999)"),
                      {kAgente.toDouble(), kAgente.toDouble()});
        auto conNumero = [](const char* n) {
            Ret r;
            r.numero = n;
            return r.linea();
        };
        const QString inicio = escribir(QStringLiteral("RetInicio.txt"), lineas({conNumero("01000007"), conNumero("01000008")}));
        // Sucursal 1 desde el 6 con un salto del 7 al 9; la sucursal 2 sigue a 999999 con el 1.
        const QString salto = escribir(QStringLiteral("RetSalto.txt"), lineas({conNumero("01000006"), conNumero("02000001"),
                                                                              conNumero("01000007"), conNumero("01000009"),
                                                                              conNumero("01000010")}));
        const ResultadoImportacionAgentes r = importar({inicio, salto});
        QVERIFY(!r.archivos[0].numeracionCorrecta);
        QVERIFY(!r.archivos[1].numeracionCorrecta);
        QVERIFY(prueba::compararConArchivo(registroRelativo(), QStringLiteral("exchange/referencias/importacion_numeracion.log")));
        QCOMPARE(cuenta(QStringLiteral("[8264Reten]")), 0);
        QCOMPARE(filas(QStringLiteral("SELECT nSucursal, nCorrela FROM UltRet ORDER BY nSucursal")), QStringList({"1|5", "2|999999"}));

        const QString corregido = escribir(QStringLiteral("RetBien.txt"), lineas({conNumero("01000006"), conNumero("02000001"),
                                                                                  conNumero("01000007"), conNumero("01000008")}));
        QVERIFY(importar({corregido}).todosImportados());
        QCOMPARE(filas(QStringLiteral("SELECT nSucursal, nCorrela FROM UltRet ORDER BY nSucursal")), QStringList({"1|8", "2|1"}));
        // Un archivo sin ninguna línea buena tampoco tiene numeración correcta.
        const QString vacio = escribir(QStringLiteral("RetVacio.txt"), "");
        const ResultadoImportacionAgentes v = importar({vacio});
        QVERIFY(!v.archivos[0].numeracionCorrecta);
        QVERIFY(registro().contains("[ERROR] Comprobantes no correlativos."));
    }

    // El mismo archivo de percepciones dos veces: la segunda choca con la clave, se avisa y no entra
    // nada. Un archivo de retenciones repetido, igual, y UltRet no avanza por el intento fallido.
    void mismoArchivoDosVeces() {
        const QString per = escribir(QStringLiteral("Per.txt"), lineas({Per().linea()}));
        QVERIFY(importar({per}).todosImportados());
        GrabadorMensajes mensajes;
        const ResultadoImportacionAgentes r = importar({per});
        QVERIFY(!r.todosImportados());
        QCOMPARE(r.archivos[0].importadas, 0);
        QCOMPARE(mensajes.textos(), QStringList{"Imposible importar archivo\n\nEs probable que ya haya sido importado, o\n"
                                                "existan registros repetidos."});
        QCOMPARE(mensajes.mostrados[0].titulo, QStringLiteral("Error"));
        QCOMPARE(cuenta(QStringLiteral("[8264Percep]")), 1);
        QVERIFY(registro().contains("(0) Percepciones importadas desde"));

        // El certificado 1 ya está guardado (grabado a mano, UltRet vacío): el alta falla y UltRet
        // queda sin fila, así el archivo corregido puede entrar.
        bd().ejecutar(QStringLiteral("INSERT INTO [8264Reten] (nCuit, nRet) VALUES (?, 1000001)"), {kAgente.toDouble()});
        const QString ret = escribir(QStringLiteral("Ret.txt"), lineas({Ret().linea()}));
        QVERIFY(!importar({ret}).todosImportados());
        QCOMPARE(cuenta(QStringLiteral("UltRet")), 0);
        QVERIFY(!registro().contains("importado sin errores."));
    }

    // Fines de línea CR LF, LF y CR, mezclados y con la última línea sin fin: todas entran. Basura
    // binaria y un archivo entero sin fines de línea se rechazan por su largo, sin importar nada.
    void finesDeLineaYBasura() {
        Per a, b, c;
        b.comprobante = "000100000002";
        c.comprobante = "000100000003";
        const QString mezclado = escribir(QStringLiteral("Per1.txt"), a.linea() + "\r\n" + b.linea() + "\n" + c.linea());
        Per d, e;
        d.comprobante = "000100000004";
        e.comprobante = "000100000005";
        const QString soloCr = escribir(QStringLiteral("Per2.txt"), d.linea() + "\r" + e.linea() + "\r");
        ResultadoImportacionAgentes r = importar({mezclado, soloCr});
        QVERIFY(r.todosImportados());
        QCOMPARE(cuenta(QStringLiteral("[8264Percep]")), 5);

        QByteArray basura;
        for (int i = 0; i < 5000; ++i) basura += char((i * 37 + 11) % 256);
        const QString binario = escribir(QStringLiteral("Ret-basura.txt"), basura);
        const QString sinFin = escribir(QStringLiteral("Per-sinfin.txt"), QByteArray(Per().linea()).repeated(2000));
        r = importar({binario, sinFin});
        QVERIFY(!r.archivos[0].importado());
        QVERIFY(r.archivos[0].rechazadas > 0);
        QCOMPARE(r.archivos[1].rechazadas, 1);
        QVERIFY(registro().contains("[00001][" + Per().linea().left(11) + "]: Entrada de longitud inv\xe1lida.\r\n"));
        QCOMPARE(cuenta(QStringLiteral("[8264Percep]")), 5);
        QCOMPARE(cuenta(QStringLiteral("[8264Reten]")), 0);
    }

    // Un archivo que no se puede abrir se avisa y no cuenta como importado.
    void archivoQueNoSeAbre() {
        GrabadorMensajes mensajes;
        const QString falta = entorno_->ruta(QStringLiteral("archivos/Ret-no-esta.txt"));
        const ResultadoImportacionAgentes r = importar({falta});
        QVERIFY(r.archivos[0].errorLectura);
        QVERIFY(!r.todosImportados());
        QCOMPARE(mensajes.mostrados.size(), 1);
        QCOMPARE(mensajes.mostrados[0].titulo, QStringLiteral("Error"));
        QVERIFY(mensajes.textos()[0].startsWith(QStringLiteral("Error ")));
    }

    // La orden desde afuera con su propia carpeta de aplicación: un archivo de 3.000 retenciones en
    // dos sucursales y uno de percepciones, nombrados como se dan; las filas y el registro se comparan
    // con lo que se calcula aquí, por separado.
    void ordenDesdeAfuera() {
        const QString carpeta = QFileInfo(bd().archivo()).path();
        QByteArray ret;
        qint64 impuestos = 0;
        for (int i = 0; i < 3000; ++i) {
            Ret r;
            r.numero = QByteArray::number(qint64(i % 2 + 1) * 1000000 + i / 2 + 1).rightJustified(8, '0');
            const qint64 valor = 1000 + i * 7;  // centavos
            const qint64 impuesto = (valor * 250 + 5000) / 10000;
            const qint64 total = (impuesto * 11 + 5) / 10;
            r.valor = QByteArray::number(valor).rightJustified(11, '0');
            r.importe = QByteArray::number(total).rightJustified(11, '0');
            impuestos += (total * 10 + 5) / 11;
            ret += r.linea() + "\r\n";
        }
        const QString archivoRet = escribir(QStringLiteral("RetGrande.txt"), ret);
        const QString archivoPer = escribir(QStringLiteral("per-marzo.txt"), lineas({Per().linea()}));
        const QString aplicacion = entorno_->ruta(QStringLiteral("aplicacion"));
        QDir().mkpath(aplicacion);
        prueba::OpcionesPrograma opciones;
        opciones.carpetaAplicacion = aplicacion;
        cerrarBaseDatos();  // la orden abre la base en exclusiva
        const prueba::Corrida c = prueba::correrPrograma(
            *entorno_, {QStringLiteral("importar"), QStringLiteral("--carpeta"), carpeta, archivoRet, archivoPer},
            opciones);
        QVERIFY2(c.codigo == 0, qPrintable(c.error));
        QVERIFY(c.salida.contains(QStringLiteral("Retenciones: 3000\n")));
        QVERIFY(c.salida.contains(QStringLiteral("Percepciones: 1\n")));
        prueba::Entorno::abrirBaseDeTrabajo(carpeta);
        QCOMPARE(cuenta(QStringLiteral("[8264Reten]")), 3000);
        QCOMPARE(bd().escalar(QStringLiteral("SELECT CAST(ROUND(SUM(nImpuesto) * 100) AS INTEGER) FROM [8264Reten]")).toLongLong(), impuestos);
        QCOMPARE(filas(QStringLiteral("SELECT nSucursal, nCorrela FROM UltRet ORDER BY nSucursal")), QStringList({"1|1500", "2|1500"}));

        const QString guiones(80, u'-');
        const QStringList esperado{archivoRet, " ", guiones, archivoRet + " importado sin errores.",
                                   QStringLiteral("Se importaron (3000) Retenciones desde '%1'.").arg(archivoRet), guiones,
                                   QString(80, u' '), archivoPer, " ", guiones,
                                   QStringLiteral("(1) Percepciones importadas desde '%1'.").arg(archivoPer), guiones,
                                   QString(80, u' '), QString()};
        QFile log(QDir(aplicacion).filePath(QStringLiteral("Resultados.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(log.readAll()).split(QStringLiteral("\r\n")), esperado);

        // Otra vez: nada entra y la orden termina con 1.
        cerrarBaseDatos();
        const prueba::Corrida otra = prueba::correrPrograma(
            *entorno_, {QStringLiteral("importar"), QStringLiteral("--carpeta"), carpeta, archivoPer}, opciones);
        QCOMPARE(otra.codigo, 1);
        prueba::Entorno::abrirBaseDeTrabajo(carpeta);
    }
};

QTEST_GUILESS_MAIN(TstImportacionAgentes)
#include "tst_importacionagentes.moc"
