// Declaración jurada del agente de retención (S.I. 2211): totales del mes, líneas por concepto y tasa
// (el concepto por tonelada en una), más de diez líneas, la declaración en cero, el período que queda
// registrado solo con el papel, los códigos leídos del PDF, la orden dentro de la prueba y con el
// programa de verdad, y la ventana con su vencimiento del calendario.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "agentdecl/comandosddjjagente.h"
#include "agentdecl/ddjjretencion.h"
#include "agentdecl/ventanas/frmP320.h"
#include "apoyo/entorno.h"
#include "apoyo/impresos.h"
#include "apoyo/programa.h"
#include "apoyo/teclado.h"
#include "common/codigos.h"
#include "common/impresion.h"
#include "core/comandos.h"
#include "core/configuracion.h"
#include "core/estado.h"
#include "core/mensajes.h"

using namespace rvx;
using namespace rvx::ddjjagente;
using namespace rvx::ddjjretencion;

namespace {

const Cuit kAgente(20123456786);

// Una retención escrita directamente en la base.
void retencion(int nRet, const QString& fecha, int concepto, double cantUnit, double impuesto, double adicional,
               const QString& estado = QStringLiteral(" ")) {
    bd().ejecutar(QStringLiteral("INSERT INTO [8264Reten] (nCuit, nRet, nCuit3, cRazSoc, cDomicilio, FecRet, nCodConcepto, nValor, "
                                 "nCantUnit, nImpuesto, nAdicional, cCodComp) VALUES (?, ?, 30500010912, 'FINCA', 'BELGRANO 77', ?, ?, "
                                 "?, ?, ?, ?, ?)"),
                  {kAgente.columna(), nRet, fecha, concepto, impuesto * 10, cantUnit, impuesto, adicional, estado});
}

// Marzo de 2024: impuesto 1.000 y adicional 100, de los que 220 ya se pagaron con un S.I. 2213;
// una anulada y una de abril no cuentan.
void cargarMarzo() {
    retencion(1, QStringLiteral("2024-03-01"), 11, 2.5, 200, 20, QStringLiteral("B"));
    retencion(2, QStringLiteral("2024-03-15"), 1, 1.75, 350, 35);
    retencion(3, QStringLiteral("2024-03-31"), 22, 45, 300, 30);
    retencion(4, QStringLiteral("2024-03-20"), 22, 60, 150, 15);
    retencion(5, QStringLiteral("2024-03-20"), 11, 2.5, 999, 99.9, QStringLiteral("A"));
    retencion(6, QStringLiteral("2024-04-01"), 11, 2.5, 500, 50);
}

DatosDDJJ datos(double pagoACuenta) {
    DatosDDJJ d;
    d.cuit = kAgente;
    d.razonSocial = QStringLiteral("BODEGAS DEL SOL SA");
    d.anio = 2024;
    d.mes = 3;
    d.vencimiento = QDate(2024, 4, 15);
    d.pagoACuenta = pagoACuenta;
    return d;
}

QVariant parAgen(const char* campo) {
    return bd().escalar(QStringLiteral("SELECT %1 FROM [8264ParAgen] WHERE nCuit = 20123456786").arg(QLatin1String(campo)));
}

// Una impresión en papel cuya segunda copia no sale (la impresora rechaza el trabajo).
class SalidaSegundaFalla : public SalidaCopias {
public:
    int copias = 0;
    bool vistaPrevia() const override { return false; }
    ErrorInforme copia(BaseDatos&, const TrabajoInforme&, const DatosCopia&) override {
        return ++copias == 2 ? ErrorInforme{20544, QStringLiteral("La impresora no aceptó el trabajo.")} : ErrorInforme{};
    }
};

}  // namespace

class TstDDJJRetencion : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;
    QString carpeta_;

    // La declaración de marzo impresa por el programa de verdad, como otro proceso.
    prueba::Corrida imprimirMarzo(const QString& pdf, const QStringList& mas = {}) const {
        prueba::OpcionesPrograma o;
        o.carpetaAplicacion = entorno_->carpetaApp();
        return prueba::correrPrograma(*entorno_, QStringList{QStringLiteral("imprimir"), QStringLiteral("ddjj-retencion"), QStringLiteral("--carpeta"),
                                                             carpeta_, QStringLiteral("--cuit"), QStringLiteral("20-12345678-6"),
                                                             QStringLiteral("--periodo"), QStringLiteral("03/2024"), QStringLiteral("--pdf"), pdf} +
                                                     mas,
                                      o);
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        registrarComandosNucleo();
        registrarComandosDeclaracionesAgente();
    }

    void init() {
        entorno_ = std::make_unique<prueba::Entorno>();
        carpeta_ = entorno_->baseDeTrabajo();
        prueba::copiarPlantillas(entorno_->carpetaApp());
        bd().ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont, cNomCalle, nNroDom, nCodLoc) "
                                     "VALUES (20123456786, 'BODEGAS DEL SOL SA', 'D', 'SAN MARTIN', 1250, "
                                     "(SELECT MIN(nCodLoc) FROM [8264Loca]))"));
        bd().ejecutar(QStringLiteral("INSERT INTO [8264ParAgen] (nCuit, nPeriRet, nCodEstR) VALUES (20123456786, 22024, 1)"));
    }

    void cleanup() {
        cerrarBaseDatos();
        entorno_.reset();
    }

    // 1.000 + 100 − 220 − 300 = 580; con más pagado a cuenta que lo que se debe, 0.
    void totales() {
        cargarMarzo();
        Totales t = CalcularTotales(bd(), kAgente, 2024, 3, 300);
        QCOMPARE(t.impuesto, 1000.0);
        QCOMPARE(t.adicional, 100.0);
        QCOMPARE(t.retenciones, 220.0);
        QCOMPARE(t.total, 580.0);
        QCOMPARE(CalcularTotales(bd(), kAgente, 2024, 3, 900).total, 0.0);
        QCOMPARE(VencimientoDDJJ(bd(), kDDJJRetencion, kAgente, 2024, 3), QDate(2024, 4, 15));
    }

    // Lo impreso: dos copias en orden, una línea por concepto y tasa (el 22 en una sola con tasa
    // 0,00), el total en letras y los dos códigos iguales a los armados; en papel queda el período.
    void impresa() {
        if (const QString falta = prueba::faltaLectorImpresos(); !falta.isEmpty()) QSKIP(qPrintable(falta));
        cargarMarzo();
        GrabadorMensajes mensajes;
        const QString pdf = entorno_->ruta(QStringLiteral("2211.pdf"));
        SalidaPDF salida(pdf, false);
        QVERIFY(ImprimirDDJJRetencion(bd(), datos(300), salida));
        QVERIFY(!salida.terminar().hay());
        QVERIFY(mensajes.mostrados.isEmpty());
        const auto lineas = bd().filas(QStringLiteral("SELECT nCodConcepto, nCantUnit, Impuesto, Total FROM Q320Prev"));
        QCOMPARE(lineas.size(), 3);
        QCOMPARE(lineas[0], (QVariantList{1.0, 1.75, 350.0, QStringLiteral("580,00")}));
        QCOMPARE(lineas[1], (QVariantList{11.0, 2.5, 200.0, QStringLiteral("580,00")}));
        QCOMPARE(lineas[2], (QVariantList{22.0, 0.0, 450.0, QStringLiteral("580,00")}));

        const QStringList paginas = prueba::textoImpreso(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(paginas.size(), 2);
        QVERIFY(paginas[0].contains(QStringLiteral("P/ RVX")));
        QVERIFY(paginas[1].contains(QStringLiteral("P/ Agente Retención")));
        QVERIFY(paginas[0].contains(QStringLiteral("Quinientos ochenta con cero centavos.")));
        QVERIFY(paginas[0].contains(QStringLiteral("03/2024")));
        QVERIFY(paginas[0].contains(QStringLiteral("15/04/2024")));

        const QString barras = QStringLiteral("211" "20123456786" "2024" "03" "00000058000" "20240415");
        QCOMPARE(CodigoBarrasDDJJ(kDDJJRetencion, datos(300), 580), barras);
        const QString carga = QStringLiteral("211" "20123456786" "2024" "0003" "20240415") +
                              QStringLiteral("BODEGAS DEL SOL SA").leftJustified(30) + QStringLiteral("0") +
                              QStringLiteral("001" "00000035000" "0175" "011" "00000020000" "0250" "022" "00000045000" "0000") +
                              QString(7 * 18, QLatin1Char('0')) +
                              QStringLiteral("00000100000" "00000010000" "00000022000" "00000058000" "00000030000");
        QCOMPARE(carga.size(), 296);
        const auto codigos = prueba::codigosImpresos(pdf);
        QCOMPARE(codigos.size(), 2);
        for (const auto& c : codigos) {
            QCOMPARE(QString::fromLatin1(c.code128), barras + QLatin1Char('0'));
            QCOMPARE(c.pdf417, carga.toLatin1());
        }
        QCOMPARE(parAgen("nPeriRet").toInt(), 32024);
        QCOMPARE(parAgen("nCodEstR").toInt(), 1);
    }

    // La vista previa muestra una copia y no registra nada; una copia que no sale tampoco registra;
    // diez líneas se imprimen y once no.
    void sinRegistro() {
        cargarMarzo();
        GrabadorMensajes mensajes;
        SalidaPDF previa(entorno_->ruta(QStringLiteral("previa.pdf")), true);
        QVERIFY(ImprimirDDJJRetencion(bd(), datos(0), previa));
        QCOMPARE(previa.copias(), 1);
        QCOMPARE(parAgen("nPeriRet").toInt(), 22024);

        SalidaSegundaFalla falla;
        ErrorInforme error;
        QVERIFY(!ImprimirDDJJRetencion(bd(), datos(0), falla, &error));
        QCOMPARE(error.numero, 20544);
        QCOMPARE(falla.copias, 2);
        QCOMPARE(parAgen("nPeriRet").toInt(), 22024);

        for (int i = 0; i < 7; ++i) retencion(100 + i, QStringLiteral("2024-03-10"), 11, 3 + i, 10, 1);
        SalidaPDF diez(entorno_->ruta(QStringLiteral("diez.pdf")), true);
        QVERIFY(ImprimirDDJJRetencion(bd(), datos(0), diez));
        retencion(200, QStringLiteral("2024-03-10"), 12, 5, 10, 1);
        SalidaPDF once(entorno_->ruta(QStringLiteral("once.pdf")), false);
        QVERIFY(!ImprimirDDJJRetencion(bd(), datos(0), once));
        QCOMPARE(once.copias(), 0);
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("Impresión cancelada.\nTiene cargado más de 10 códigos de conceptos.")});
        QCOMPARE(parAgen("nPeriRet").toInt(), 22024);
    }

    // Sin retenciones en el mes: el aviso y la declaración en cero, con el pagado a cuenta en 0.
    void enCero() {
        GrabadorMensajes mensajes;
        SalidaPDF papel(entorno_->ruta(QStringLiteral("cero.pdf")), false);
        QVERIFY(ImprimirDDJJRetencion(bd(), datos(300), papel));
        QCOMPARE(mensajes.textos(),
                 QStringList{QStringLiteral("El contribuyente (BODEGAS DEL SOL SA)\nno emitió retenciones en el período: 03/2024")});
        const auto f = bd().filas(QStringLiteral("SELECT nCodConcepto, cNomConcepto, Total, PagoACuenta, TotalLetras FROM Q320"));
        QCOMPARE(f.size(), 1);
        QCOMPARE(f[0], (QVariantList{0, QStringLiteral("---"), QStringLiteral("0,00"), QStringLiteral("0,00"),
                                     QStringLiteral("Cero con cero centavos.")}));
        QCOMPARE(parAgen("nPeriRet").toInt(), 32024);
    }

    // Lo pagado en los puestos de control: cada subtotal × 1,1 al centavo, del mes (sin cero delante),
    // del año y del agente; sin carpeta, 0.
    void produccionPrimaria() {
        QCOMPARE(PagosProduccionPrimaria(QString(), kAgente, 2024, 3), 0.0);
        const QString carpeta = entorno_->ruta(QStringLiteral("produccion"));
        QDir().mkpath(carpeta);
        auto p = BaseDatos::crear(QDir(carpeta).filePath(QStringLiteral("ProduccionPrimaria.mdb")),
                                  QStringLiteral(";PWD=") + claveProduccionPrimaria());
        // 10,05 × 1,1 = 11,055 → 11,06 por fila: 22,12.
        p->ejecutarGuion(QStringLiteral(
            "CREATE TABLE CUERPOP (MESPF TEXT, [AÑOPF] TEXT, IDCONTREM TEXT, SBTCOSMEC DOUBLE);"
            "INSERT INTO CUERPOP VALUES ('3', '2024', '20123456786', 10.05), ('3', '2024', '20123456786', 10.05),"
            " ('3', '2024', '20123456786', NULL), ('03', '2024', '20123456786', 500), ('3', '2023', '20123456786', 500),"
            " ('3', '2024', '30500010912', 500);"));
        p->cerrar();
        QCOMPARE(PagosProduccionPrimaria(carpeta, kAgente, 2024, 3), 22.12);
    }

    // Con el programa de verdad: un saldo negativo sale 0,00; rectificativa; el PDF registra el período.
    void desdeAfuera() {
        if (const QString falta = prueba::faltaLectorImpresos(); !falta.isEmpty()) QSKIP(qPrintable(falta));
        cargarMarzo();
        cerrarBaseDatos();
        const QString pdf = entorno_->ruta(QStringLiteral("afuera.pdf"));
        const prueba::Corrida c = imprimirMarzo(pdf, {QStringLiteral("--pago-a-cuenta"), QStringLiteral("2000,50"), QStringLiteral("--rectificativa")});
        QVERIFY2(c.codigo == 0, qPrintable(c.error));
        const QString texto = prueba::textoImpreso(pdf);
        QVERIFY(texto.contains(QStringLiteral("Rectificativa")));
        QVERIFY(texto.contains(QStringLiteral("Cero con cero centavos.")));
        const auto codigos = prueba::codigosImpresos(pdf);
        QCOMPARE(codigos.size(), 2);
        QCOMPARE(codigos[0].code128, QByteArray("211" "20123456786" "2024" "03" "00000000000" "20240415" "0"));
        QCOMPARE(codigos[0].pdf417.mid(60, 1), QByteArray("1"));
        QCOMPARE(codigos[0].pdf417.right(55), QByteArray("00000100000" "00000010000" "00000022000" "00000000000" "00000200050"));
        prueba::Entorno::abrirBaseDeTrabajo(carpeta_);
        QCOMPARE(parAgen("nPeriRet").toInt(), 32024);
    }

    // Un PDF que no se puede escribir (su carpeta no existe) no deja el período registrado: salida 1 con
    // el error de impresión.
    void pdfQueNoSeEscribe() {
        cargarMarzo();
        cerrarBaseDatos();
        const QString ausente = entorno_->ruta(QStringLiteral("no-existe"));
        const prueba::Corrida c = imprimirMarzo(QDir(ausente).filePath(QStringLiteral("ddjj.pdf")));
        QCOMPARE(c.codigo, 1);
        QVERIFY(!c.error.isEmpty());
        QVERIFY(!QFileInfo::exists(ausente));
        prueba::Entorno::abrirBaseDeTrabajo(carpeta_);
        QCOMPARE(parAgen("nPeriRet").toInt(), 22024);
    }

    // La ventana: el mes "3" pasa a "03", el vencimiento sale del calendario; la vista previa no
    // registra el período y los controles avisan en su orden.
    void ventana() {
        GrabadorMensajes mensajes;
        frmP320 v;
        v.show();
        v.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&v));
        auto* cuit = v.findChild<QLineEdit*>(QStringLiteral("msknCuit"));
        prueba::reemplazar(cuit, QStringLiteral("20123456786"));
        prueba::reemplazar(v.findChild<QLineEdit*>(QStringLiteral("mskAno")), QStringLiteral("2024"));
        prueba::reemplazar(v.findChild<QLineEdit*>(QStringLiteral("mskMes")), QStringLiteral("3"));
        prueba::reemplazar(v.findChild<QLineEdit*>(QStringLiteral("txtPagoACuenta")), QStringLiteral("300"));
        QCOMPARE(v.findChild<QLabel*>(QStringLiteral("lblcRazSoc"))->text(), QStringLiteral("BODEGAS DEL SOL SA"));
        QCOMPARE(v.findChild<QLineEdit*>(QStringLiteral("mskMes"))->text(), QStringLiteral("03"));
        QCOMPARE(v.findChild<QLineEdit*>(QStringLiteral("fudFechaVenc"))->text(), QStringLiteral("15/04/2024"));
        const DatosDDJJ d = v.datosPantalla();
        QCOMPARE(d.pagoACuenta, 300.0);
        QVERIFY(v.ValidarTodo());
        QVERIFY(mensajes.mostrados.isEmpty());
        prueba::reemplazar(cuit, QStringLiteral("20123456787"));
        QVERIFY(!v.ValidarTodo());
        QCOMPARE(mensajes.textos().last(), QStringLiteral("C.U.I.T. Inválido."));
    }
};

QTEST_MAIN(TstDDJJRetencion)
#include "tst_ddjjretencion.moc"
