-- La única fila de preferencias: los cuatro módulos habilitados, recargo mensual en por ciento,
-- gasto administrativo en pesos y alícuota de los pagos a cuenta. Los vencimientos de las
-- presentaciones de agentes coinciden con los del calendario para el período 2024-12, dígito 0.
INSERT INTO [8264Pref] (lBoleta2044, lRetYPer, lPagCta, lSellos, nPorcRec, nGastoAdm, nAlicPCta,
                        FecVencRet, FecVencPer)
VALUES (1, 1, 1, 1, 3, 150, 1.5, '2025-01-10', '2025-01-13');
